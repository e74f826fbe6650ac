#pragma once
// The login notice board: the server's announcements as a column of title
// tabs and, for the selected one, its title, body and footer. One board under
// the UI root's default panel; closing destroys it and the next opening builds
// it again.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace notice_commands {
inline constexpr const char* kLogonNotice = "logon.logic_notice.on_getLogonNotice";
}  // namespace notice_commands

struct NoticeData {
    int32_t index = 0;
    int32_t id = 0;
    std::string title, header, content, footer;
};

class NoticeTitleItemCtrl : public HotBehaviour {
    ZR_CLASS(NoticeTitleItemCtrl, HotBehaviour, "NoticeTitleItemCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/NoticeTitleItem";

    // A new tab under `parent`, 100 by 146; none when the template cannot be made.
    static std::shared_ptr<NoticeTitleItemCtrl> Create(eng::Transform* parent);

    // Set on the template.
    eng::Ref<eng::Image> imgFlag;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Image> BgImage;

    void Init() {}
    void RefreshUI(const NoticeData& noticeData);
    void RefreshNoticeContent();
    void SetSelectFlag(bool select);
    // The tab's click, bound in its template.
    void OnClickItem();

    const NoticeData& Data() const { return _noticeData; }
    bool Selected() const { return _select; }

private:
    NoticeData _noticeData;
    bool _select = false;
};

class NoticeCtrl : public HotBehaviour {
    ZR_CLASS(NoticeCtrl, HotBehaviour, "NoticeCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/Notice";

    // The board, made hidden when there is none; none when its template cannot be made.
    static std::shared_ptr<NoticeCtrl> GetInstance();
    // The board if one lives; never makes one.
    static std::shared_ptr<NoticeCtrl> Existing();

    // Set on the template.
    eng::Ref<eng::SceneObject> goMask;
    eng::Ref<eng::Image> imgClose;
    eng::Ref<eng::SceneObject> goNoticeListAnchor;
    eng::Ref<eng::Text> txtTitle, txtContent, txtFooter;

    std::vector<std::shared_ptr<NoticeTitleItemCtrl>> lstNoticeTitleItemCtrl;

    void Init();
    void DestroySelf();
    // Asks the login server for the notices, with the wait box.
    void Show();
    void RefreshNoticeContent(const NoticeData& noticeData);
    // The reply: "NO_NOTICE" hides the board, a list rebuilds its tabs.
    void OnNoticeReply(const eng::Json& reply);
};
