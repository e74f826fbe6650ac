#pragma once
// The collection screens' long-lived pass book of occupied maps (which dialog
// creation gives a full-screen click area that hides it); the museum dialog
// is with the museum's screens.
//
// The carnet shows one entry per passed map of an era, in map order, each with
// its stamp, its lines towards the neighbouring entries and the pass time.
// Shown right after a pass, the new stamp is struck and the close button
// waits for it. Each showing asks the server anew; each hiding destroys the
// entries.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "framework/CallRecord.h"
#include "modes/collection/museum/MuseumModule.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_CarnetDialog;
}

class CarnetDialog : public UIDialog {
    ZR_CLASS(CarnetDialog, UIDialog, "CarnetDialog")

public:
    static constexpr const char* kOpenCmd = "main.logic_Carnet.on_getCarnetOpen";
    static constexpr const char* kGuidance = "CarnetDialog";
    static constexpr const char* kAtlas = "Carnet";
    static constexpr const char* kBackground = "bigmap_1";
    // Drawn first when it is the largest map passed.
    static constexpr int kFrontMap = 195;
    // "yyyy-MM-dd HH:mm" of "yyyy-MM-dd HH:mm:ss".
    static constexpr size_t kTimeLength = 16;
    static constexpr int kStampBelow = 2;
    static constexpr float kStampScale = 5.0f;
    static constexpr float kStampSeconds = 0.5f;
    static constexpr int kLineSlots = 4;

    // Shown with (era, the map just passed or 0, shown right after its pass).
    int bigmapId = 0;
    int mapId = 0;
    bool isPass = false;
    // Line number k is placed in slot k - 1.
    std::vector<eng::Vec3> lineRotation;
    std::vector<eng::Vec3> linePosition;
    eng::Vec3 iconImageOffset{0, -180, 0};
    std::shared_ptr<UIWrapper::UIWrapper_CarnetDialog> wrapper;
    std::vector<eng::Ref<eng::SceneObject>> items;

    // One entry under the scroll content; `isPass` strikes its stamp.
    void CreateItem(const std::string& mapName, const std::string& icon, int icon_pos, bool isPass,
                    const std::string& time, int line1, int line2);
    // Ascending, except that a largest id of 195 goes first.
    static void SortMaps(std::vector<int>& maps);
    // The pass time in the device's whole-hour zone, to the minute.
    static std::string TimeText(int64_t seconds);

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    void Layout(const eng::Json& rst);
    void SetCloseEnabled(bool enabled);
    // The last entry first.
    void ClearItems();
    void PlaceLine(const eng::Ref<eng::Image>& image, int line, bool first);

    // Counts the showings and hidings, so a late reply is known.
    int showing_ = 0;
};
