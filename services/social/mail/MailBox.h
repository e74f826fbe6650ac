#pragma once
// The mail box ("MailBox"): the list of the player's mails with the shown
// one's text and awards, taking one mail's or every pending award, deleting
// one mail or every finished one. The server owns the mails; each visit
// reloads the list and each selection the mail's content.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "services/social/mail/MailItemData.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class MailContentPageCtrl;
class MailItemCtrl;

namespace mail_commands {
inline constexpr const char* kList = "main.logic_mailBox.on_getPlayerMails";
inline constexpr const char* kContent = "main.logic_mailBox.on_getMailContent";
inline constexpr const char* kState = "main.logic_mailBox.on_refreshMailState";
inline constexpr const char* kGetAll = "main.logic_mailBox.on_getAllMailAward";
inline constexpr const char* kDeleteAll = "main.logic_mailBox.on_deleteAllReadedMail";
}  // namespace mail_commands

// The language texts of the screen.
namespace mail_texts {
inline constexpr int kTip = 849, kNoMail = 850, kGetAll = 851, kDeleteAll = 852, kAwardTitle = 853;
inline constexpr int kNothingToTake = 854, kNothingToDelete = 855, kDeleteLabel = 856, kReceiveLabel = 857;
inline constexpr int kExpiry = 858;
}  // namespace mail_texts

// The list side of the screen.
class MailBoxSceneCtrl : public UIBase {
    ZR_CLASS(MailBoxSceneCtrl, UIBase, "MailBoxSceneCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MailBox/MailBoxScene";

    // ---- set on the template
    eng::Ref<eng::SceneObject> MailsContent, MailItemContainer, DisableItemContainer, MailInfoContent;
    eng::Ref<eng::GridLayoutGroup> GridLayout;
    eng::Ref<eng::Text> GetllBtnLabel, DeleteAllBtnLabel, TipLabel, MailCountTipLabel, NoMailTipLabel;

    // ---- state
    std::shared_ptr<MailContentPageCtrl> pageCtrl;
    int _mailShowCount = 0;
    int _maxMailCount = 0;
    eng::Vec3 _scrollRectOriginalPos;
    MailType _curMailTag = MailType::All;
    std::vector<std::shared_ptr<MailItemData>> _curMailDataList;
    std::vector<std::shared_ptr<MailItemCtrl>> _curMailItemList;

    void OnSceneCreated();
    void OnSceneForwarded();
    void getInitMailsData();
    void initMailListData(const eng::Json& reply);
    void noMailClear();
    void RefreshAllMailItems();
    void refreshMailCount();
    void CheckRedDotState();
    void RefreshSelectedImg(const std::string& mailId);
    void ShowSelectedMailContent(const std::shared_ptr<MailItemCtrl>& row, const std::shared_ptr<MailItemData>& mail);
    void UpdateMailBoxAfterRead(const std::shared_ptr<MailItemData>& mail);
    void OnClickGetAllBtn();
    void OnClickDeleteAllBtn();

    std::weak_ptr<MailBoxSceneCtrl> Weak();

private:
    void InitMailContent();
    // The mails that have a row, in list order.
    std::vector<std::shared_ptr<MailItemData>> ShownMails() const;
};

// One row of the list.
class MailItemCtrl : public UIBase {
    ZR_CLASS(MailItemCtrl, UIBase, "MailItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MailBox/MailItem";
    // Titles longer than this many UTF-16 units are cut to kTitleCut units and "...".
    static constexpr size_t kTitleUnits = 8, kTitleCut = 6;
    using Completion = std::function<void(std::shared_ptr<MailItemData>)>;

    // ---- set on the template
    eng::Ref<eng::Button> btnClickMask;
    eng::Ref<eng::SceneObject> isGetAward, ClickedImg, SelectedImg;
    eng::Ref<eng::Text> MailTitle, MailReceiveTime;

    std::weak_ptr<MailBoxSceneCtrl> _parentCtrl;
    std::shared_ptr<MailItemData> _curData;

    static std::shared_ptr<MailItemCtrl> Show(eng::Transform* parent, const std::shared_ptr<MailBoxSceneCtrl>& list);
    void RefreshMailData(std::shared_ptr<MailItemData> mail);
    void OnClickMail();
    void RefreshMailState(MailOperateState operation, Completion done);
    void SetIsOpen();
    void SetSelectedImg(const std::string& mailId);
    // The row's title of a mail title.
    static std::string RowTitle(const std::string& title);

private:
    void initUIPage(const std::shared_ptr<MailBoxSceneCtrl>& list);
    void refreshUI();
};

// The content side: the shown mail's text, expiry, awards and buttons.
class MailContentPageCtrl : public UIBase {
    ZR_CLASS(MailContentPageCtrl, UIBase, "MailContentPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MailBox/MailContentPage";
    static constexpr const char* kIdeographicSpace = "\u3000";

    // ---- set on the template
    eng::Ref<eng::SceneObject> AwardParentObj, AwardContentPanel, ContentContainer, AwardContainer, AlreadyGetAwardSign;
    eng::Ref<eng::Button> DeleteBtn, ReceiveBtn;
    eng::Ref<eng::Text> MailTitle, MailContent, TimeTip, DeleteBtnLabel, ReceiveBtnLabel;

    std::weak_ptr<MailBoxSceneCtrl> _parentCtrl;
    std::shared_ptr<MailItemCtrl> _mailItemCtrl;
    std::shared_ptr<MailItemData> _curMailData;
    std::string _urlToGo;
    const std::string _urlStartStr = "<urlStart>";
    const std::string _urlEndStr = "<urlEnd>";

    void RefreshAll(const std::shared_ptr<MailBoxSceneCtrl>& list, const std::shared_ptr<MailItemCtrl>& row,
                    const std::shared_ptr<MailItemData>& mail);
    void FormatMailContent(const std::string& head, const std::string& body, const std::string& footer,
                           int64_t sendTime);
    // The text with every link mark removed, and the link between the first
    // start and the first end after it ("" when there is none).
    static std::pair<std::string, std::string> SplitLink(std::string_view text);
    std::string checkUrlToGo(const std::string& text);
    void OnClickUrlGoBtn();
    void ShowMailTimeTip(int64_t intervalSeconds);
    void ShowMailAwardInfo(const std::vector<std::shared_ptr<class AwardData>>& awards);
    void OnClickReceiveBtn();
    void OnClickDeleteBtn();
    void clear();
    // The padded text of the footer and date lines, measured with these widths.
    static std::string Compose(const std::string& head, const std::string& body, const std::string& footer,
                               const std::string& date, float width, float space, float footerWidth, float dateWidth);

private:
    void refreshPage(const std::shared_ptr<MailItemCtrl>& row, const std::shared_ptr<MailItemData>& mail);
    void OnContent(const eng::Json& reply);
    void SetButtons();
    std::weak_ptr<MailContentPageCtrl> Weak();
};

class MailBoxView : public UIView {
    ZR_CLASS(MailBoxView, UIView, "MailBoxView")

public:
    static constexpr const char* Command = "MailBox";
    std::shared_ptr<MailBoxSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;
    void OnShown() override;
    void OnHide() override {}
};
