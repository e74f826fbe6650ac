#pragma once
// The battle-report screen ("Report"): the reports the server keeps for the
// player, a row each with both sides, the result seen from the player, the
// duration and the finish date; a row's watch button hands its report to the
// replay, its share button opens a message box. No screen names "Report": a
// forward taken from data does. Its templates lie under "UIPrefab/Report/".
#include <memory>
#include <string>
#include <vector>

#include "battle/setup/ReportItemData.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class ScrollGridAutoSetup;
class UIView;

namespace report_texts {
inline constexpr int kWin = 1042, kLoseOne = 1043, kLoseTwo = 1044, kBadResult = 1045, kNotAmong = 1046;
inline constexpr int kNoReport = 1047, kShareHolder = 1048, kShareDefault = 1049;
}  // namespace report_texts

// One row.
class ReportItem : public UIBase {
    ZR_CLASS(ReportItem, UIBase, "ReportItem")

public:
    static constexpr const char* kPath = "UIPrefab/Report/ReportItem";
    static constexpr const char* kFacePrefix = "LordFigures/king_hs_";

    // ---- set on the template
    eng::Ref<eng::SceneObject> contentWin, contentLose;
    eng::Ref<eng::Text> textExpendTime, textTimeAgo, textResult;
    eng::Ref<eng::Text> textLocalRank, textLocalNick, textLocalStarsCount;
    eng::Ref<eng::RawImage> spriteLocalFace;
    eng::Ref<eng::Text> textOpponentRank, textOpponentNick, textOpponentStarsCount;
    eng::Ref<eng::RawImage> spriteOpponentFace;

    ReportItemData data;

    static std::shared_ptr<ReportItem> Show(eng::Transform* parent, const ReportItemData& report);
    void Init(const ReportItemData& report);
    // The report's replay button.
    void OnClickVideo();
    void OnClickShare();
    // The face "LordFigures/king_hs_<faceId>.jpg" on a side's picture; another
    // player's id that is not a plain name loads nothing.
    static void LoadFace(const eng::Ref<eng::RawImage>& image, const std::string& faceId);

private:
    void FillSide(const ReportPlayerData& player, const eng::Ref<eng::Text>& rank, const eng::Ref<eng::Text>& nick,
                  const eng::Ref<eng::Text>& stars, const eng::Ref<eng::RawImage>& face);
    void ShowResult(int32_t result);
};

// The list.
class ReportScene : public UIBase {
    ZR_CLASS(ReportScene, UIBase, "ReportScene")

public:
    static constexpr const char* kPath = "UIPrefab/Report/ReportUI";
    static constexpr const char* kGetCmd = "main.logic_battle_report.on_get";

    // ---- set on the template
    eng::Ref<eng::GridLayoutGroup> grid;
    eng::Ref<ScrollGridAutoSetup> scrollSetup;
    eng::Ref<eng::Text> textInfo;

    std::vector<std::shared_ptr<ReportItem>> _items;

    void Start();
    void Show(const std::vector<ReportItemData>& reports);

private:
    void OnReports(const eng::Json& reply);
};

// The share box over the blurred screen; any view change destroys it.
class ReportShareBox : public UIBase {
    ZR_CLASS(ReportShareBox, UIBase, "ReportShareBox")

public:
    static constexpr const char* kPath = "UIPrefab/Report/ReportShareBox";
    static constexpr const char* kCookie = "ShareMsg";

    // ---- set on the template
    eng::Ref<eng::InputField> input;
    eng::Ref<eng::Text> textInputHolder;
    eng::Ref<eng::RawImage> BG;

    ReportItemData _data;
    // What OK prepared for a share: {"battleId", "strReport"}. No request of
    // this client takes it yet.
    eng::Json preparedShare;

    static std::shared_ptr<ReportShareBox> Show(const ReportItemData& report);
    void OnClickOk();
    void OnClickCancel();
    void OnEnable();
    void OnDisable();

private:
    void OnViewChanged(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to);
};

class ReportView : public UIView {
    ZR_CLASS(ReportView, UIView, "ReportView")

public:
    static constexpr const char* Command = "Report";
    std::shared_ptr<ReportScene> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;
    void OnShown() override {}
    void OnHide() override {}
};
