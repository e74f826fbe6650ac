#pragma once
// A map background shown as a grid of pieces of the split background image,
// each a raw image on the map that holds its picture only while the camera sees
// it. A piece (ZRTMBgGrid) watches its own rectangle against the camera's view
// range and reports each change; the renderer (on the map object) loads the
// picture of a piece that comes into view (at once during its start-up check,
// asynchronously later) and takes a reference on it in the engine's asset
// collector, and gives the reference back when the piece leaves the view, so
// the collector unloads pictures left out of view for a while.
//
// Rule: a picture once assigned stays on its piece; the collector's count, not
// the image, says whether it is in use. Add the renderer before its pieces:
// its start-up check must run before theirs for the first pictures to load at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/ZRTick.h"
#include "net/NetEvent.h"

class ZRTMBgGrid : public eng::Behaviour {
public:
    using OnVisibilityChanged = NetEvent<ZRTMBgGrid*, bool>;

    ZRTMBgGrid() : eng::Behaviour(kUpdate) {}

    OnVisibilityChanged onVisibilityChanged;

    eng::RawImage* rawImage() const { return _rawImage.get(); }
    int32_t row() const { return _row; }
    int32_t column() const { return _col; }
    bool isVisible() const { return _visible; }
    // In map positions: lower-left corner at the piece's local position.
    const eng::Rect& localRect() const { return _localRect; }

    // Without a map camera nothing changes and nothing is reported.
    void UpdateVisibility();

protected:
    void awake() override { RecordLocalRect(); }
    void start() override { UpdateVisibility(); }
    void update() override;

private:
    friend class ZRTMBgGridInternal;
    void SetRawImage(eng::RawImage* image);
    void SetRowColumn(int32_t row, int32_t column) {
        _row = row;
        _col = column;
    }
    void RecordLocalRect();

    eng::Ref<eng::RawImage> _rawImage;
    int32_t _row = 0;
    int32_t _col = 0;
    bool _visible = false;
    eng::Rect _localRect{};
    ZRTick _tick{60, 0.001f};
};

class ZRTMBgRenderer : public eng::Behaviour {
public:
    const std::vector<eng::Ref<ZRTMBgGrid>>& bgGrids() const { return _bgGrids; }

    // Checks every piece, loading the pictures of those in view at once.
    void ImmediateUpdateVisibility();
    void OnGridVisibilityChanged(ZRTMBgGrid* grid, bool visible);
    // Shows or hides one piece and takes or gives back its picture's reference.
    void UpdateBgGrid(ZRTMBgGrid& grid);
    // The piece's split-image path of the map's background, followed by ".jpg".
    std::string GetBgPath(const ZRTMBgGrid& grid) const;

protected:
    void start() override { ImmediateUpdateVisibility(); }
    void on_enable() override;
    void on_disable() override;

private:
    friend class ZRTMRenderer2DInternal;
    void SetGrids(std::vector<eng::Ref<ZRTMBgGrid>> grids);
    void Listen(ZRTMBgGrid& grid);

    std::vector<eng::Ref<ZRTMBgGrid>> _bgGrids;
    bool _immediateUpdate = false;
};

// Build-time forwarders for the code that makes the pieces.
class ZRTMBgGridInternal {
public:
    ZRTMBgGridInternal() = delete;
    static void InternalSetRawImage(ZRTMBgGrid& grid, eng::RawImage* image) { grid.SetRawImage(image); }
    static void InternalSetRowColumn(ZRTMBgGrid& grid, int32_t row, int32_t column) { grid.SetRowColumn(row, column); }
};

class ZRTMRenderer2DInternal {
public:
    ZRTMRenderer2DInternal() = delete;
    static void InternalSetGrids(ZRTMBgRenderer& renderer, std::vector<eng::Ref<ZRTMBgGrid>> grids) {
        renderer.SetGrids(std::move(grids));
    }
};
