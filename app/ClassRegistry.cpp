/*
 * Enters classes from across the program into the engine's runtime registry in one straight run,
 * with no branches, no arguments and no state kept between calls. Control passes through three
 * stages: the first group of hooks, then the classes, then the layer hooks at the end. Classes go
 * in either singly, through eng::rt::register_class, or as a block, through a Register function
 * belonging to their family. The two kinds are interleaved, because the place of a call decides
 * where its classes fall in the order. The long include list is what declares the types and
 * functions that the body names.
 */
#include "app/ClassRegistry.h"

#include "app/BundleDownloadManager.h"
#include "app/Downloaders.h"
#include "app/HotApp.h"
#include "app/LoadingAssetbundle.h"
#include "app/LoadingClient.h"
#include "app/LoadingStaticLib.h"
#include "app/ModuleClasses.h"
#include "app/hooks/FlowHooks.h"
#include "app/hooks/PlayerMapHooks.h"
#include "app/hooks/TilemapHooks.h"
#include "app/hooks/BattleHooks.h"
#include "app/hooks/LayerHooks.h"
#include "app/login/LoginClasses.h"
#include "cards/collection/CardCollectionClasses.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/CardScreenClasses.h"
#include "battle/BattleDialogs.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "battle/view/BattleSettlementWorldBossCtrl.h"
#include "battle/view/BattleSettlementDataDialog.h"
#include "cards/CardHeroModelForm.h"
#include "cards/widgets/CardGroupItemWideCtrl.h"
#include "battle/BaseBattleDialog.h"
#include "modes/arena/ArenaBoardDialogs.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaMapObjects.h"
#include "modes/arena/ArenaMapRunner.h"
#include "modes/arena/ArenaMapView.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "modes/arena/ArenaPurchaseAndRefresh.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/adventure/AdventureBattleDialog.h"
#include "modes/adventure/NpcBattleDialog.h"
#include "battle/WorldBossBattleDialog.h"
#include "modes/adventure/AdvPlayerCorpsSelectDialog.h"
#include "modes/adventure/AdvActivityBattleInfoDialogCtrl.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "services/team/TeamHeadCtrl.h"
#include "battle/setup/BMonitorComp.h"
#include "battle/setup/BattleController.h"
#include "battle/setup/BattleCryFX.h"
#include "battle/setup/BattleVideo.h"
#include "battle/setup/InitBattle.h"
#include "battle/setup/MatchScene.h"
#include "battle/setup/BattleView.h"
#include "battle/view/LoadingVsView.h"
#include "battle/view/VSCardItemCtrl.h"
#include "battle/view/StoryPanels.h"
#include "battle/core/BattleCoreClasses.h"
#include "battle/units/BattleUnitClasses.h"
#include "data/DataClasses.h"
#include "flow/FlowClasses.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/FlowItem.h"
#include "flow/FlowDialogs.h"
#include "flow/MultiOptionsDialog.h"
#include "framework/FrameworkClasses.h"
#include "modes/CollectionDialogs.h"
#include "modes/collection/miracle/BuildingFlowItems.h"
#include "modes/collection/miracle/BuildingUI.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/miracle/MiracleBuildingScreens.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "modes/collection/carddraw/DivinationCardPreviewDialogCtrl.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"
#include "flow/DomainViews.h"
#include "modes/TerritoryAnimationDialogCtrl.h"
#include "modes/TerritoryItemCtrl.h"
#include "modes/collection/museum/MuseumSelectCtrls.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "modes/collection/museum/screens/MuseumMapElements.h"
#include "modes/ModeDialogs.h"
#include "modes/domain/DomainAnimations.h"
#include "modes/domain/parlo/ParloViews.h"
#include "modes/domain/parlo/ParloDialog.h"
#include "modes/domain/parlo/ParloPages.h"
#include "modes/domain/DomainItem.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/maincity/MainCityFiledController.h"
#include "modes/adventure/AdvOtherPlayerItem.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionCardDialogs.h"
#include "modes/expedition/ExpeditionRuleContentDiolagCtrl.h"
#include "modes/adventure/DiscoveryDialogs.h"
#include "modes/adventure/DiscoveryProgressRank.h"
#include "modes/rank/RankTabs.h"
#include "modes/rank/RankView.h"
#include "modes/season/DrillGround.h"
#include "modes/season/JingJiData.h"
#include "modes/season/JingJiMainScene.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/adventure/AdvMapAwardItemCtrl.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/adventure/HookForceRewardDialog.h"
#include "modes/adventure/HookGetRewardViewCtrl.h"
#include "modes/endless_cave/EndlessCaveBattleDialog.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "modes/endless_cave/EndlessCaveMapItems.h"
#include "modes/endless_cave/EndlessCaveRevivePlayerDialog.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "modes/ModeViews.h"
#include "player/knapsack/KnapsackGoodsItemCtrl.h"
#include "player/knapsack/KnapsackView.h"
#include "player/setting/SettingChangeHeadAlertCtrl.h"
#include "player/setting/SettingChangeNameAlertCtrl.h"
#include "player/setting/SettingChangeSignatureDialog.h"
#include "player/setting/SettingModelDialogs.h"
#include "player/setting/SettingView.h"
#include "tools/dev/GMDialog.h"
#include "tools/dev/GMCtrl.h"
#include "tools/dev/CaptureCardModelCtrl.h"
#include "tools/dev/CaptureSceneCtrl.h"
#include "player/shop/RechargeShopCtrl.h"
#include "services/activity/ActivityFirstRechargeCtrl.h"
#include "services/activity/ActivityGrowFundCtrl.h"
#include "services/activity/ActivityLobbyCtrl.h"
#include "services/activity/CumulativeRechargeCtrl.h"
#include "services/activity/HappyDialogCtrl.h"
#include "services/activity/KaifuDashCtrl.h"
#include "services/activity/SignInPanels.h"
#include "player/shop/RechargeView.h"
#include "player/shop/ShopView.h"
#include "services/social/friends/FriendView.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "services/social/mail/MailBox.h"
#include "services/social/chat/ChatMsgGrid.h"
#include "services/social/chat/ChatSystem.h"
#include "services/notice/AnnounceSystem.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/team/TeamNewsViews.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityRuleContentDialogCtrl.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "services/coop/ActivityBossKillRecordDialogCtrl.h"
#include "services/coop/ActivityExploitGradeDialogCtrl.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/coop/ActivityRankDialogCtrl.h"
#include "services/notice/NoticeCtrl.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/friends/FriendScrollCtrl.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/social/reports/ReportItem.h"
#include "services/bounty/BountyListLevelDialogs.h"
#include "services/bounty/BountyListMissionDetailDialog.h"
#include "services/bounty/BountyListView.h"
#include "services/missions/MissionItemCtrl.h"
#include "services/missions/TaskMiniItem.h"
#include "modes/createplayer/CreatePlayerSceneCtrl.h"
#include "modes/maincity/MainCityBuildingInfoDlg.h"
#include "modes/maincity/MainCityListItems.h"
#include "tools/dev/DevToolClasses.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/DialogueStepDialogs.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/EditorDialogs.h"
#include "tools/editor/GizmosUI.h"
#include "tools/editor/EditVariableDialog.h"
#include "tools/editor/TilemapSelectDialog.h"
#include "modes/maincity/MainCityScaleMission.h"
#include "modes/maincity/MainCityScaleView.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/ResForwardInfoCtrl.h"
#include "player/AwardReceiveDialog.h"
#include "player/AlertConsumeConfirmDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/FloatWords.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/PlayerExpInfoResItemCtrl.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerNameDialog.h"
#include "player/PlayerUpgradeAwardDialogCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceItem.h"
#include "presentation/PresentationClasses.h"
#include "player/HomeActivityBtn.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatDialogCtrl.h"
#include "services/social/chat/PrivateChatDialogCtrl.h"
#include "services/missions/DailyMissionGrid.h"
#include "services/missions/MissionDialog.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileElement.h"
#include "tilemap/MapItemUICtrl.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceDialogCtrl.h"
#include "services/unlocks/FunctionUnlockNotices.h"
#include "tilemap/MapControllerHelper.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/BindingClasses.h"
#include "ui/bindings/features/FeatureBindingClasses.h"
#include "ui/core/UICoreClasses.h"
#include "ui/widgets/UIWidgetClasses.h"

// The order is observable: ReflectFactory registers the classes made by key
// (modules, screens, flow steps and conditions, battle events and triggers) in
// this order, and its listings follow it. Enter each family in its listing order.
void RegisterAllClasses() {
    // The hooks first: a class registered below may use them when it is made.
    RegisterTilemapHooks();
    // The four hook calls form one group, and each runs before the class registration of the same
    // area: the flow hooks are in place long before RegisterFlowClasses, and the battle hooks
    // before RegisterBattleCoreClasses and RegisterBattleUnitClasses. Moving one of them below the
    // first class registration would end that guarantee for the classes it had dropped behind.
    RegisterPlayerMapHooks();
    RegisterFlowHooks();
    RegisterBattleHooks();
    // Class registration starts here, with framework and data ahead of the UI and the features. No
    // call from this point on has its result read, and nothing is caught. An exception leaving one
    // of them would therefore end the function there, with the later classes unregistered and
    // RegisterLayerHooks not reached.
    RegisterFrameworkClasses();
    RegisterDataClasses();
    // Five UI blocks run one after another, from the general UI classes through core and bindings
    // to the widgets. A helper's classes stay together as a block: if one helper entered three
    // keyed classes and the next entered two, the listing would show those three first and then
    // the two, however the keys themselves sort.
    RegisterUiClasses();
    RegisterUiCoreClasses();
    RegisterBindingClasses();
    RegisterFeatureBindingClasses();
    RegisterUiWidgetClasses();
    // Modules are one of the families made by key, so the order of the calls inside this helper
    // matters as much as the order here. Moving this line shifts the whole block against its
    // neighbours but leaves the sequence within the block alone.
    RegisterModuleClasses();
    // The direct form passes only a type and no function arguments, so the registry must work out
    // what it needs from the class itself. The type has to be declared by one of the includes
    // above, which means that adding a class here usually means adding its header too, and that
    // removing a header takes its calls with it.
    eng::rt::register_class<LoadingClient>();
    eng::rt::register_class<LoadingStaticLib>();
    eng::rt::register_class<LoadingAssetbundle>();
    // The position of the loaders, HotApp and the download classes is a registration order and not
    // a start-up order. Nothing in this function calls a method on them, so the sequence should
    // not be read as the steps of launching the program.
    eng::rt::register_class<HotApp>();
    eng::rt::register_class<HotDownloader>();
    eng::rt::register_class<BundleDownloadManager>();
    // This class comes from the tilemap folder but is entered with the application classes, well
    // ahead of the other tilemap types such as TileUnitItem and TileElement. Folder and position
    // do not always agree in this list, so look for a class by name and not by its area.
    eng::rt::register_class<MapControllerHelper>();
    // The login block lands between the application classes and the main city. Classes added
    // inside the helper take their place here, before MainCityView, and not at the end of the
    // list.
    RegisterLoginClasses();
    // Sixteen direct calls for the main city start here, and a helper for its template components
    // closes the run. The family is not complete at that point: MainCityFooterDialog,
    // MainCityFiledController and MainCityLvUnlockFunctionDailogCtrl are entered much further
    // down, so search the whole function before concluding that a main city class is absent.
    eng::rt::register_class<MainCityView>();
    eng::rt::register_class<MainCityTMSceneCtrl>();
    eng::rt::register_class<MainCityTMBuildingCtrl>();
    eng::rt::register_class<MainCitySceneSimpleBuidingCtrl>();
    eng::rt::register_class<MainCityResNumItemCtrl>();
    eng::rt::register_class<MainCityPawnItemCtrl>();
    eng::rt::register_class<MainCityItemCtrl>();
    eng::rt::register_class<MainCityObstacleBuilding>();
    eng::rt::register_class<MainCityScaleView>();
    eng::rt::register_class<MainCityScaleSceneCtrl>();
    eng::rt::register_class<MainCityMissionCardCtrl>();
    eng::rt::register_class<MainCityMissionBgCtrl>();
    eng::rt::register_class<MainCityScaleMissionAlartCtrl>();
    eng::rt::register_class<MainCityScaleAwardItemCtrl>();
    eng::rt::register_class<MainCityBuildingInfoDlgCtrl>();
    eng::rt::register_class<MainCityAwardPreviewDialogCtrl>();
    // The helper comes after the directly registered main city classes, so whatever it enters
    // follows MainCityAwardPreviewDialogCtrl and precedes AdvLocalPlayerCtrl.
    RegisterMainCityTemplateComponents();
    eng::rt::register_class<AdvLocalPlayerCtrl>();
    // The arena run is 29 calls long and mixes dialogs, list items, the map classes and the flow
    // items. Two arena classes stay outside it, ArenaRankSelectItemCtrl and ArenaRankInfoItemCtrl,
    // which are entered beside RankView with the other ranking items.
    eng::rt::register_class<ArenaChallengeDialogCtrl>();
    eng::rt::register_class<ArenaMyCardGroupDialog>();
    eng::rt::register_class<ArenaCardgroupPreviewDialogCtrl>();
    eng::rt::register_class<ArenaHeroImgSelectItemCtrl>();
    eng::rt::register_class<ArenaPurchaseChallengeCountDialogCtrl>();
    eng::rt::register_class<ArenaMapRunner>();
    eng::rt::register_class<ArenaMapView>();
    // Twelve arena flow items follow one another, from ArenaBoardFlowItem to ArenaExitFlowItem.
    // ArenaPlayerFlowItem is not among them; it comes after the arena dialogs. Counting only the
    // arena flow items, the board is 1st, the exit 12th and the player 13th, and inserting one in
    // the middle moves each later one down by a place.
    eng::rt::register_class<ArenaBoardFlowItem>();
    eng::rt::register_class<ArenaRefreshFlowItem>();
    eng::rt::register_class<ArenaMissionFlowItem>();
    eng::rt::register_class<ArenaRankFlowItem>();
    eng::rt::register_class<ArenaRuleFlowItem>();
    eng::rt::register_class<ArenaShopFlowItem>();
    eng::rt::register_class<ArenaBattleRecordFlowItem>();
    eng::rt::register_class<ArenaPositionFlowItem>();
    eng::rt::register_class<ArenaAwardBoxFlowItem>();
    eng::rt::register_class<ArenaRankNumFlowItem>();
    eng::rt::register_class<ArenaPortalFlowItem>();
    eng::rt::register_class<ArenaExitFlowItem>();
    eng::rt::register_class<ArenaBoxAwardPreviewDialogCtrl>();
    eng::rt::register_class<ArenaHighestRankUpgradeDialogCtrl>();
    eng::rt::register_class<ArenaRankAwardItemCtrl>();
    eng::rt::register_class<ArenaDailyMissionDialogCtrl>();
    eng::rt::register_class<ArenaMissionItemCtrl>();
    eng::rt::register_class<ArenaBattleRecordDialogCtrl>();
    eng::rt::register_class<ArenaBattleRecordItemCtrl>();
    eng::rt::register_class<ArenaRuleDialogCtrl>();
    eng::rt::register_class<ArenaPlayerFlowItem>();
    eng::rt::register_class<ArenaPlayerUI>();
    // Several screens are entered close together here, mixed with the classes that serve them.
    // Because screens are listed in registration order, the views in this stretch come out as
    // AdventureView, CreatePlayerView, DivinationView, PostView, TerritoryView, DomainView and
    // then KnapsackView. The helper classes between them do not change that relative order.
    eng::rt::register_class<AdventureView>();
    eng::rt::register_class<ExpeditionAdventureSceneCtrl>();
    eng::rt::register_class<CreatePlayerView>();
    eng::rt::register_class<CreatePlayerSceneCtrl>();
    eng::rt::register_class<HeroCardForChoiceCtrl>();
    eng::rt::register_class<DivinationView>();
    eng::rt::register_class<PostView>();
    eng::rt::register_class<TerritoryView>();
    eng::rt::register_class<DomainView>();
    // KnapsackGoodsItemCtrl is not next to these two; it is entered on its own just before
    // FriendView. Moving the knapsack classes as a group therefore means collecting them from two
    // places.
    eng::rt::register_class<KnapsackView>();
    eng::rt::register_class<KnapsackCtrl>();
    // The settings run has sixteen calls. Its role, frame and pet pages are each followed directly
    // by the item class that goes with them in the list, so a new page and its item fit in as a
    // neighbouring pair.
    eng::rt::register_class<SettingView>();
    eng::rt::register_class<SettingChangeNameAlertCtrl>();
    eng::rt::register_class<SettingChangeHeadAlertCtrl>();
    eng::rt::register_class<SettingPlayerHeadIconCtrl>();
    eng::rt::register_class<SettingPlayerFrameIconCtrl>();
    eng::rt::register_class<SettingChangeSignatureDialog>();
    eng::rt::register_class<SettingChangeModelDialog>();
    eng::rt::register_class<SettingRolePage>();
    eng::rt::register_class<SettingShowModelItem>();
    eng::rt::register_class<SettingFramePage>();
    eng::rt::register_class<SettingFrameItem>();
    eng::rt::register_class<SettingPetPage>();
    eng::rt::register_class<SettingPetItem>();
    eng::rt::register_class<SettingModelScoreDialog>();
    eng::rt::register_class<SettingChoseModelDialog>();
    eng::rt::register_class<SettingModelScoreUpDialog>();
    // No build condition surrounds the GM and capture classes, so they are registered whenever
    // this function runs, and their headers under tools/dev are needed to compile it. The same
    // holds for the editor classes further down.
    eng::rt::register_class<GMDialog>();
    eng::rt::register_class<GMCtrl>();
    eng::rt::register_class<CaptureSceneCtrl>();
    eng::rt::register_class<CaptureCardModelCtrl>();
    // The shop's recharge classes lead into the activity panels. ShopView itself is entered much
    // later, after the endless cave scene, so the two halves of the shop folder are not adjacent
    // in the order.
    eng::rt::register_class<RechargeShopCtrl>();
    eng::rt::register_class<RechargeShopItem>();
    eng::rt::register_class<RechargeShopGiftItem>();
    eng::rt::register_class<RechargeView>();
    eng::rt::register_class<ActivityLobbyCtrl>();
    eng::rt::register_class<ActivityLobbyItemCtrl>();
    eng::rt::register_class<ActivityLobbyPanel>();
    eng::rt::register_class<CumulativeRechargeCtrl>();
    eng::rt::register_class<CumulativeUsedCtrl>();
    eng::rt::register_class<CumulativeRechargeItem>();
    eng::rt::register_class<ActivityGrowFundCtrl>();
    eng::rt::register_class<FundAwardItemCtrl>();
    eng::rt::register_class<SevenDaysSignCtrl>();
    eng::rt::register_class<SevenDaysSignItem>();
    eng::rt::register_class<ActivityMonthSignCtrl>();
    eng::rt::register_class<ActivityMonthSignItem>();
    eng::rt::register_class<ActivityFirstRechargeCtrl>();
    // KaifuDashBase is fourth of the six classes in this run, after the item and the two toggles.
    // A name ending in Base does not have to come first in this list, so its position should not
    // be taken as evidence of which class derives from which.
    eng::rt::register_class<KaifuDashItem>();
    eng::rt::register_class<KaifuDashToggle>();
    eng::rt::register_class<KaifuDashPreviewToggle>();
    eng::rt::register_class<KaifuDashBase>();
    eng::rt::register_class<KaifuDashCtrl>();
    eng::rt::register_class<KaifuDashPreview>();
    // The three item classes go in ahead of HappyDialogCtrl, while KaifuDashCtrl and the sign-in
    // panels above mix the two arrangements. No rule in this function puts containers before their
    // items or after them.
    eng::rt::register_class<HappyCumulativeItem>();
    eng::rt::register_class<ActivityScoreRewardItem>();
    eng::rt::register_class<ActivityDayItemCtrl>();
    eng::rt::register_class<HappyDialogCtrl>();
    eng::rt::register_class<KnapsackGoodsItemCtrl>();
    eng::rt::register_class<FriendView>();
    // The chat, announcement and team services are entered before the message, notice and
    // invitation classes that share their areas. TeamInvitationsCtrl in particular waits until
    // after the guidance controllers, and TeamHeadCtrl sits among the battle dialogs.
    eng::rt::register_class<ChatSystem>();
    eng::rt::register_class<AnnounceSystem>();
    eng::rt::register_class<TeamManager>();
    eng::rt::register_class<TeamNewsManagerCtrl>();
    eng::rt::register_class<TeamNewsDialogCtrl>();
    eng::rt::register_class<TeamInformationCtrl>();
    eng::rt::register_class<TeamAlertBoxCountDown>();
    // Classes starting with Activity belong to two different folders. Those from ActivityManager
    // down to the process bar node come from services/coop, while the lobby, fund and sign-in
    // classes above come from services/activity. The shared prefix does not show which feature a
    // class belongs to, so check the header before placing a new one.
    eng::rt::register_class<ActivityManager>();
    eng::rt::register_class<ActivityRuleContentDialogCtrl>();
    eng::rt::register_class<ActivityTipsPanleCtrl>();
    eng::rt::register_class<ActivityExploitGradeDialogCtrl>();
    eng::rt::register_class<ActivityExploitGradeItemCtrl>();
    eng::rt::register_class<ActivityRankDialogCtrl>();
    eng::rt::register_class<ActivityExploitRankItemCtrl>();
    eng::rt::register_class<ActivityBossKillRecordDialogCtrl>();
    eng::rt::register_class<ActivityBossKillRecorkItemCtrl>();
    eng::rt::register_class<ActivityInfoDialogCtrl>();
    eng::rt::register_class<ActivityMapItemCtrl>();
    eng::rt::register_class<ActivityProcessBarNodeItemCtrl>();
    eng::rt::register_class<RollNoticeCtrl>();
    eng::rt::register_class<NoticeCtrl>();
    eng::rt::register_class<NoticeTitleItemCtrl>();
    // Chat has pairs of types whose names differ only by a suffix: PrivateChatItem and
    // PrivateChatItemCtrl, ChatDialog and ChatDialogCtrl. Each is entered by its own call, and
    // removing one because the other is present would leave a class unregistered. ChatDialog is
    // the far one of these; it is entered after MultiOptionsDialog.
    eng::rt::register_class<CommonChannelPage>();
    eng::rt::register_class<ChatMessageItemBase>();
    eng::rt::register_class<MessageItem>();
    eng::rt::register_class<SelfMessageItem>();
    eng::rt::register_class<ChatMsgGrid>();
    eng::rt::register_class<PrivateChannelPage>();
    eng::rt::register_class<PrivateChatItem>();
    eng::rt::register_class<ChatDialogCtrl>();
    eng::rt::register_class<ChatMsgsLayoutCtrl>();
    eng::rt::register_class<ChatMsgCtrl>();
    eng::rt::register_class<TextMsgCtrl>();
    eng::rt::register_class<ChatSysMsgCtrl>();
    eng::rt::register_class<PrivateChatDialogCtrl>();
    eng::rt::register_class<PrivateChatItemCtrl>();
    eng::rt::register_class<PrivateChatInfoItemCtrl>();
    eng::rt::register_class<MainSceneMiniChatDialog>();
    eng::rt::register_class<SmallChatItemCtrl>();
    eng::rt::register_class<FriendScrollCtrl>();
    eng::rt::register_class<PlayerHeadBoxCtrl>();
    // Friend, mail and report classes follow the chat ones. FriendView, the screen for the first
    // of these, was already entered before ChatSystem, so among the screens it precedes
    // MailBoxView and ReportView.
    eng::rt::register_class<FriendSceneCtrl>();
    eng::rt::register_class<FriendItemCtrl>();
    eng::rt::register_class<MoneyModelForShow>();
    eng::rt::register_class<MailBoxView>();
    eng::rt::register_class<MailBoxSceneCtrl>();
    eng::rt::register_class<MailItemCtrl>();
    eng::rt::register_class<MailContentPageCtrl>();
    eng::rt::register_class<ReportView>();
    eng::rt::register_class<ReportScene>();
    eng::rt::register_class<ReportItem>();
    eng::rt::register_class<ReportShareBox>();
    eng::rt::register_class<DomainGhrryCtrl>();
    eng::rt::register_class<DomainGhrryEff>();
    eng::rt::register_class<TaskMiniItem>();
    // The bounty run is seven calls, the view first and its items and dialogs after it.
    // TaskMiniItem just above and the mission and task classes just below are separate;
    // MissionDialog and DailyMissionGrid come later still, among the dialogs.
    eng::rt::register_class<BountyListView>();
    eng::rt::register_class<BountyListMissionItemCtrl>();
    eng::rt::register_class<BountyListMissionDetailDialogCtrl>();
    eng::rt::register_class<BountyListCardItemCtrl>();
    eng::rt::register_class<BountyListCardCountryConditionItemCtrl>();
    eng::rt::register_class<BountyListLevelDetailDialogCtrl>();
    eng::rt::register_class<BountyListUpgradeDialogCtrl>();
    eng::rt::register_class<MissionItemCtrl>();
    eng::rt::register_class<TaskSceneCtrl>();
    eng::rt::register_class<TaskSceneItem>();
    // Twenty calls cover the miracle buildings, their guard game and their reward logs. Three flow
    // items are inside the run, and they are entered after the arena's and before those of the
    // endless cave. Keep that relative order when regrouping the run, since a flow item made by
    // key would change its place in the listing.
    eng::rt::register_class<MiracleBuildingGuardView>();
    eng::rt::register_class<MiracleBuildingInfoCtrl>();
    eng::rt::register_class<MiracleBuildingUpgradeDialog>();
    eng::rt::register_class<NewMiracleBuildingDialog>();
    eng::rt::register_class<MiracleFlowRunner>();
    eng::rt::register_class<MiracleBuildingUpgradeFlowItem>();
    eng::rt::register_class<BuildingUI>();
    eng::rt::register_class<BuildingFlowItem>();
    eng::rt::register_class<BuildingNPCFlowItem>();
    eng::rt::register_class<AdvMiracleBuildingInfoDialogCtrl>();
    eng::rt::register_class<AdvMiracleBuildingInfoResItemCtrl>();
    eng::rt::register_class<MiracleRewardsLog>();
    eng::rt::register_class<MiracleRewardsLogItem>();
    eng::rt::register_class<MiracleWanderDialogCtrl>();
    eng::rt::register_class<MircaleAlertBoxCtrl>();
    eng::rt::register_class<MiracleBuildingGuardHoleDetailCtrl>();
    eng::rt::register_class<MiracleBuildingGuardHoleUnlockDialogCtrl>();
    eng::rt::register_class<MiracleBuildingGuardGamePanelCtrl>();
    eng::rt::register_class<MiracleBuildingGuardRewardCtrl>();
    eng::rt::register_class<MiracleBuildingGuardDialogCtrl>();
    // Only the scene controller of the endless cave is entered here. Its nine other directly
    // registered classes, including three flow items, come much later, after the expedition
    // classes. Joining the two groups at this point would move those flow items ahead of classes
    // they now follow.
    eng::rt::register_class<EndlessCaveSceneCtrl>();
    eng::rt::register_class<ShopView>();
    eng::rt::register_class<GoodsDetailsDialogue>();
    eng::rt::register_class<DiscoveryButton>();
    eng::rt::register_class<DiscoveryDialog>();
    eng::rt::register_class<DiscoveryDetailsButton>();
    eng::rt::register_class<DiscoveryDetailsDialog>();
    eng::rt::register_class<DiscoverySecretsDialog>();
    // These two discovery ranking items lead into the rank screen's own classes. Below them the
    // two selection items for fighting and arena come first and the two information items second,
    // so the entries are grouped by kind of item and not by ranking.
    eng::rt::register_class<DiscoveryProgressRankSelectItemCtrl>();
    eng::rt::register_class<DiscoveryProgressRankInfoItemCtrl>();
    eng::rt::register_class<RankView>();
    eng::rt::register_class<RankCtrl>();
    eng::rt::register_class<FightingRankSelectItemCtrl>();
    eng::rt::register_class<ArenaRankSelectItemCtrl>();
    eng::rt::register_class<FightingRankInfoItemCtrl>();
    eng::rt::register_class<ArenaRankInfoItemCtrl>();
    // This family is spelled both Jingji and JingJi. C++ names are case-sensitive, so each type
    // argument has to match its declaration exactly: JingjiInfoCtrl and JingJiMainView are both
    // right as written, and making the spelling uniform here alone would not compile.
    eng::rt::register_class<JingjiMatchDescSceneBase>();
    eng::rt::register_class<JingJiPlayerInfoItemCtrl>();
    eng::rt::register_class<JingJiBattleRecordListItemCtrl>();
    eng::rt::register_class<JingjiCardgroupDropDownListItemCtrl>();
    eng::rt::register_class<JingjiPurchaseDialogCtrl>();
    eng::rt::register_class<JingJiSeasonAwardListItemCtrl>();
    eng::rt::register_class<JingJiSeasonAwardListCtrl>();
    eng::rt::register_class<JingJiMainSceneCtrl>();
    eng::rt::register_class<JingJiMainView>();
    eng::rt::register_class<JingjiInfoCtrl>();
    eng::rt::register_class<JingjiMatchListItemCtrl>();
    eng::rt::register_class<DrillGroundSceneCtrl>();
    eng::rt::register_class<DrillGroundView>();
    eng::rt::register_class<AdvPlayerExtraUICtrl>();
    eng::rt::register_class<AdvInteractionDialogCtrl>();
    eng::rt::register_class<AdvUnlockMapTipsDialogCtrl>();
    eng::rt::register_class<AdvMapAwardItemCtrl>();
    // Five helpers in a row close the first half of the list. A keyed class registered directly
    // above precedes the whole content of these blocks, and one registered directly below follows
    // it. To place a class between two members of a block, the call has to go inside that helper.
    RegisterTrainPointClasses();
    RegisterPresentationClasses();
    // Battle events and triggers are among the families whose order can be observed, so the core
    // block and the unit block should keep their sequence. Swapping the two lines would swap the
    // two groups in a listing that draws on both.
    RegisterBattleCoreClasses();
    RegisterBattleUnitClasses();
    // Flow steps and conditions are listed in registration order too. The flow item classes are a
    // separate matter: those of the arena and the miracle buildings are already in by now, while
    // FlowBaseItem and FlowItem are entered near the end of the function.
    RegisterFlowClasses();
    // The dialogs and widgets of later subsystems that the UI framework knows by class.
    eng::rt::register_class<BossWarningDialog>();
    eng::rt::register_class<BattleSummonDialog>();
    eng::rt::register_class<BattleSettlementDialog>();
    eng::rt::register_class<BattleSettlementCtrl>();
    // The qualifier is needed because this class is declared inside BattleLogic, while its
    // neighbours are found without one. PlayCGComp and PlayPlateComp below are written the same
    // way for the same reason.
    eng::rt::register_class<BattleLogic::BattleSettlementWorldBossCtrl>();
    eng::rt::register_class<BattleFailItemCtrl>();
    eng::rt::register_class<BattleEndExpeditionCardItem>();
    eng::rt::register_class<PVEPlayerDamageRecordCtrl>();
    eng::rt::register_class<BattleSettlementDataDialog>();
    eng::rt::register_class<BattleHeroDataItem>();
    eng::rt::register_class<BattleSettlementDataIconCtrl>();
    eng::rt::register_class<CardGroupItemWideCtrl>();
    // BaseBattleDialog is entered just ahead of the NPC, adventure and world boss battle dialogs.
    // EndlessCaveBattleDialog is not in this group; it is registered with the other endless cave
    // dialogs.
    eng::rt::register_class<BaseBattleDialog>();
    eng::rt::register_class<NpcBattleDialog>();
    eng::rt::register_class<AdventureBattleDialog>();
    eng::rt::register_class<WorldBossBattleDialog>();
    eng::rt::register_class<AdvPlayerCorpsSelectDialogCtrl>();
    eng::rt::register_class<AdvSelectedPlayerCorpsItemCtrl>();
    eng::rt::register_class<AdvActivityBattleInfoDialogCtrl>();
    eng::rt::register_class<TeamHeadCtrl>();
    // This helper splits the battle classes in two: what it enters falls after TeamHeadCtrl and
    // before BMonitorComp. The other card helpers run near the end of the function, so the card
    // classes do not form one continuous block.
    RegisterCardJsonForms();
    eng::rt::register_class<BMonitorComp>();
    eng::rt::register_class<BattleVideoCtrl>();
    eng::rt::register_class<BattleCryFX>();
    // InitBattle is entered after BattleController, MatchScene and BattleView, which again shows
    // that this order is not the order in which a battle is set up. It only fixes the places in
    // the registry.
    eng::rt::register_class<BattleController>();
    eng::rt::register_class<VsScreenLayout>();
    eng::rt::register_class<MatchScene>();
    eng::rt::register_class<BattleView>();
    eng::rt::register_class<LoadingVsView>();
    eng::rt::register_class<VSCardItemCtrl>();
    eng::rt::register_class<InitBattle>();
    eng::rt::register_class<BattleLogic::PlayCGComp>();
    eng::rt::register_class<BattleLogic::PlayPlateComp>();
    // The museum's dialog goes in here with other dialogs, ahead of the three museum helpers
    // further down. Its place is therefore before whatever those helpers register.
    eng::rt::register_class<MuseumDialog>();
    eng::rt::register_class<CarnetDialog>();
    eng::rt::register_class<OpeningAnimDialog>();
    eng::rt::register_class<AdventureResBuildingDialog>();
    eng::rt::register_class<AdvResDetailPopup>();
    eng::rt::register_class<MissionDialog>();
    eng::rt::register_class<DailyMissionGrid>();
    eng::rt::register_class<MainCityFooterDialog>();
    eng::rt::register_class<DomainDispatchDialog>();
    eng::rt::register_class<DomainPopupDialog>();
    eng::rt::register_class<TilemapDialog>();
    // The player, teammate, pet and other-player items of the adventure map stay together here,
    // followed by the class that synchronises several players. AdvLocalPlayerCtrl is separate,
    // entered between the main city and the arena.
    eng::rt::register_class<AdvPlayerItem>();
    eng::rt::register_class<AdvTeammateItem>();
    eng::rt::register_class<AdvPetItem>();
    eng::rt::register_class<AdvOtherPlayerItem>();
    eng::rt::register_class<MultiPlayerSyncManager>();
    eng::rt::register_class<MainCityFiledController>();
    eng::rt::register_class<TileUnitItem>();
    eng::rt::register_class<MapItemUICtrl>();
    // The overlay block goes between MapItemUICtrl and the tile classes.
    // ZRTMCameraGestureController, also from the tilemap folder, waits until after the domain,
    // territory and museum blocks.
    RegisterMapOverlayClasses();
    eng::rt::register_class<TileElement>();
    eng::rt::register_class<TileAnimator>();
    // Five helpers enter the domain, territory and museum classes. DomainView and TerritoryView
    // are already registered by this point, next to PostView, so these blocks follow both of them
    // in the order.
    RegisterDomainViewClasses();
    RegisterTerritoryClasses();
    RegisterMuseumClasses();
    RegisterMuseumScreenClasses();
    RegisterMuseumMapClasses();
    eng::rt::register_class<TerritoryAnimationDialogCtrl>();
    eng::rt::register_class<ZRTMCameraGestureController>();
    // SubmitResourceDialog is entered before the editor classes and SubmitResourceItem after them,
    // so the pair encloses the editor's run. Moving the editor classes as one piece means leaving
    // these two behind.
    eng::rt::register_class<SubmitResourceDialog>();
    // The seven widgets under EditMap carry plain names such as Button, Frame and Menu. The
    // qualifier picks out the editor's types and keeps them apart from a global type of the same
    // name, so it should stay even where the bare name would happen to compile.
    eng::rt::register_class<EditMap::Button>();
    eng::rt::register_class<EditMap::Frame>();
    eng::rt::register_class<EditMap::RadioButton>();
    eng::rt::register_class<EditMap::MenuItem>();
    eng::rt::register_class<EditMap::Menu>();
    eng::rt::register_class<EditMap::TopMenu>();
    eng::rt::register_class<EditMap::CommonGrid>();
    eng::rt::register_class<EditVariableDialog>();
    eng::rt::register_class<ChangeVariableRangeDialog>();
    eng::rt::register_class<EditImageDialog>();
    eng::rt::register_class<SpritesPage>();
    eng::rt::register_class<EditUnitDialog>();
    eng::rt::register_class<EditMissionDialog>();
    eng::rt::register_class<EditMissionPage>();
    eng::rt::register_class<NodeSelectDialog>();
    eng::rt::register_class<FlowDetailsPage>();
    eng::rt::register_class<FlowTabButton>();
    eng::rt::register_class<OptionButton>();
    eng::rt::register_class<EditTileMapUIView>();
    eng::rt::register_class<GizmosUI>();
    // This block and RegisterEditorStepDialogClasses below sit inside the editor's run and not
    // after it. The condition dialogs are entered directly between the two, so they follow the
    // development tools and precede the step dialogs.
    RegisterDevToolClasses();
    eng::rt::register_class<TilemapSelectDialog>();
    eng::rt::register_class<ConditionSelectDialog>();
    eng::rt::register_class<ConditionEditDialog>();
    eng::rt::register_class<LevelConditionDialog>();
    eng::rt::register_class<GlobalVarsConditionDialog>();
    RegisterEditorStepDialogClasses();
    eng::rt::register_class<SubmitResourceItem>();
    eng::rt::register_class<MultiOptionsDialog>();
    eng::rt::register_class<ChatDialog>();
    eng::rt::register_class<PlotAnimDialog>();
    eng::rt::register_class<DomainUpstarDialog>();
    eng::rt::register_class<DomainResourceDialog>();
    eng::rt::register_class<DomainResItem>();
    eng::rt::register_class<DomainBattleItem>();
    eng::rt::register_class<DomainHeroesUI>();
    // Twelve Parlo classes follow, mostly items with the dialog and pages among them.
    // ParloFriendItem and ParloApplyItem come after the pages, so new items do not all have to go
    // in front of ParloDialog.
    eng::rt::register_class<ParloHeadItem>();
    eng::rt::register_class<ParloMessageItem>();
    eng::rt::register_class<ParloReplyItem>();
    eng::rt::register_class<ParloRewardItem>();
    eng::rt::register_class<ParloContentItem>();
    eng::rt::register_class<ParloContentPage>();
    eng::rt::register_class<ParloContactItem>();
    eng::rt::register_class<ParloDialog>();
    eng::rt::register_class<ParloChatsPage>();
    eng::rt::register_class<ParloContactsPage>();
    eng::rt::register_class<ParloFriendItem>();
    eng::rt::register_class<ParloApplyItem>();
    eng::rt::register_class<DomainItem>();
    eng::rt::register_class<HookForceRewardDialog>();
    eng::rt::register_class<HookGetRewardViewCtrl>();
    // Ten expedition classes start here: rules, battle information, buffs and cards. The scene
    // controller of the same mode is entered near AdventureView, and BattleEndExpeditionCardItem
    // belongs to the battle settlement run.
    eng::rt::register_class<ExpeditionRuleContentDiolagCtrl>();
    eng::rt::register_class<ExpeditionBattleInfoDialogCtrl>();
    eng::rt::register_class<ExpeditionCardItemCtrl>();
    eng::rt::register_class<ExpeditionBuffExhibitionDialogCtrl>();
    eng::rt::register_class<ExpeditionBuffSelectDialogCtrl>();
    eng::rt::register_class<ExpeditionBuffItemCtrl>();
    eng::rt::register_class<ExpeditionBuffPickupAnimCtrl>();
    eng::rt::register_class<ExpeditionCardSelectDialogCtrl>();
    eng::rt::register_class<ExpeditionCardSelectItemCtrl>();
    eng::rt::register_class<ExpeditionArmsTypeSelectItemCtrl>();
    // The rest of the endless cave goes in here. Its three flow items are the last ones specific
    // to a mode that this function registers directly; only FlowBaseItem and FlowItem come after
    // them.
    eng::rt::register_class<EndlessCaveRevivePlayerDialog>();
    eng::rt::register_class<EndlessCaveBattleDialog>();
    eng::rt::register_class<EndlessCaveFloorAwardDialogCtrl>();
    eng::rt::register_class<EndlessCaveFloorAwardInfoCtrl>();
    eng::rt::register_class<EndlessCaveAwardBookDialog>();
    eng::rt::register_class<EndlessCaveBookAwardProgressCtrl>();
    eng::rt::register_class<EndlessCaveLabelledFlowItem>();
    eng::rt::register_class<EndlessCaveShopFlowItem>();
    eng::rt::register_class<EndlessCaveBookFlowItem>();
    eng::rt::register_class<DomainDetailsDialog>();
    // Names in this run are close to one another: ResourceSimpleItem, ResSimpleItem and
    // CommonSimpleResItem are three types with three calls. Compare the whole name when checking
    // whether a resource item is already registered.
    eng::rt::register_class<ResourceItem>();
    eng::rt::register_class<RewardItem>();
    eng::rt::register_class<ResourceSimpleItem>();
    eng::rt::register_class<ResCostItem>();
    eng::rt::register_class<ResSimpleItem>();
    eng::rt::register_class<CommonSimpleResItem>();
    eng::rt::register_class<AwardResItemCtrl>();
    eng::rt::register_class<ResourceDetailInfoCtrl>();
    eng::rt::register_class<ResourceMaskDetailInfoCtrl>();
    eng::rt::register_class<ResForwardInfoCtrl>();
    eng::rt::register_class<HeadBannerResMiniCtrl>();
    eng::rt::register_class<HeadBannerCtrl>();
    eng::rt::register_class<HeadManager>();
    eng::rt::register_class<PlayerHeadCtrl>();
    eng::rt::register_class<PlayerHeadItem>();
    eng::rt::register_class<PlayerAdvHeadCtrl>();
    eng::rt::register_class<HomeActivityBtn>();
    // FunctionUnlockDialogBaseCtrl leads its run, unlike KaifuDashBase above. GuidanceDialogCtrl
    // follows the unlock classes and comes directly before the guidance controllers.
    eng::rt::register_class<FunctionUnlockDialogBaseCtrl>();
    eng::rt::register_class<PlayerLevelUnlockFunctionDialogCtrl>();
    eng::rt::register_class<MainCityLvUnlockFunctionDailogCtrl>();
    eng::rt::register_class<SingleFunctionUnlockDialogCtrl>();
    eng::rt::register_class<FunctionUnlockItemCtrl>();
    eng::rt::register_class<FunctionUnlockTipsIconCtrl>();
    eng::rt::register_class<GuidanceDialogCtrl>();
    // The function is called plain Register, so only its namespace says what it covers. It enters
    // the guidance controllers as one block, after GuidanceDialogCtrl and before
    // TeamInvitationsCtrl.
    guidance_controllers::Register();
    eng::rt::register_class<TeamInvitationsCtrl>();
    eng::rt::register_class<RedDotManager>();
    // The two general flow classes come last among the flow items registered directly, after those
    // of the arena, the miracle buildings and the endless cave. Registering a flow item therefore
    // must not rely on FlowItem or FlowBaseItem already being in the registry.
    eng::rt::register_class<FlowBaseItem>();
    eng::rt::register_class<FlowItem>();
    // The three card helpers run in the order screens, collection, picture capture. Screens are
    // listed by registration order, so one entered inside these blocks comes after the views
    // registered directly above, ShopView and BattleView among them.
    RegisterCardScreenClasses();
    RegisterCardCollectionClasses();
    RegisterCardModelPictureCapture();
    eng::rt::register_class<AwardReceiveDialog>();
    eng::rt::register_class<AwardModalCtrl>();
    eng::rt::register_class<PlayerNameDialog>();
    eng::rt::register_class<PlayerUpgradeAwardDialogCtrl>();
    eng::rt::register_class<PlayerExpInfoResItemCtrl>();
    // Six divination classes are entered here, far below DivinationView. Placing them beside the
    // view would look tidier, but would carry them across the battle, flow and card blocks in the
    // order.
    eng::rt::register_class<DivinationInfoAlertCtrl>();
    eng::rt::register_class<DivinationTurtleBtnCtrl>();
    eng::rt::register_class<DivinationCardPreviewDialogCtrl>();
    eng::rt::register_class<DivinationCardTypeItemCtrl>();
    eng::rt::register_class<DivinationAwardDisplayDialogCtrl>();
    eng::rt::register_class<DivinationCardBoxCtrl>();
    eng::rt::register_class<AlertConsumeConfirmDialog>();
    // This is the last class entered. A new class that belongs at the end goes directly after it
    // and still ahead of the layer hooks, which keeps the class registrations finished before that
    // closing call.
    eng::rt::register_class<FloatWords>();

    // The calls the lower layers make into the features above them.
    RegisterLayerHooks();
}
