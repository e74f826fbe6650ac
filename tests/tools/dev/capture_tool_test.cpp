// The hero statue capture tool on its templates: the card list, the model's
// capture with the statue look, the animation presses, pause and slow
// playback, the shadow, the camera steps and drag turn, the card change with
// its dissolve, and the saved PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/UnitAnimators.h"
#include "engine/crypto.h"
#include "engine/input.h"
#include "engine/perspective_camera.h"
#include "engine/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "tests/cards/collection/deck_fixture.h"
#include "tests/support/png_header.h"
#include "tools/dev/CaptureCardModelCtrl.h"
#include "tools/dev/CaptureSceneCtrl.h"
#include "tools/dev/GMDialog.h"
#include "ui/bindings/generated/MainCityScene.h"
#include "ui/events/IgnoreRaycast.h"
#include "ui/events/ZRDragCtrl.h"

namespace {

using BattleLogic::AnimAction;

// Runs the capture tool as its user does, by pressing buttons on the opened scene, and reads the
// result from the controllers, the captured model and the files on disk. The scene controller
// holds the model controller, which holds the cards, the capture object and the current model's
// locator; the statue look and the animators are found on that model. Tests that need cards own
// them before the tool opens, then let frames pass before they check. The working folder, the
// build configuration and some static members belong to the whole process. The log is both a
// source of answers and a check made at tear-down.
class CaptureToolTest : public card_testing::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        testing_support::UnitFixtureBuilder units(device_root / "Resources");
        // Both files go under the paths StatueRenderer itself names, so a changed constant moves
        // them along with the code that loads them.
        units.File(StatueRenderer::kDefaultTexture, R"({"width":64,"height":64})");
        units.File(StatueRenderer::kShader, R"({"name":"Q41/Statue"})");
        // The options read the build configuration; a GM build type, as the tool's users have.
        ZRBuildConfig config;
        config.buildType = ZRBuildType::ReleaseWithGM;
        Startup::SetBuildConfig(config);
        // "../ZZ" from a working folder of the test's own.
        work = device_root / "work" / "here";
        // The folder must exist before the process can enter it: setting the working folder to a
        // missing one throws.
        std::filesystem::create_directories(work);
        // The working folder is shared by the whole process, so the old one is kept for TearDown;
        // later tests would otherwise start inside this test's folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(work);
    }
    // An error in the log fails the test even when its own expectations held, unless expectErrors
    // is set. Clearing the log in a test also takes the earlier errors out of this check.
    void TearDown() override {
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Error && !expectErrors) ADD_FAILURE() << e.text;
        // The test's folder is left before the base tears down, so that nothing the base does runs
        // with it as the working folder.
        std::filesystem::current_path(previousFolder);
        DeckTest::TearDown();
        // A static member outlives the fixture, so it is emptied by hand; otherwise the next test
        // would start with what this one left there.
        CaptureCardModelCtrl::StartCapture = nullptr;
    }
    // Three frames pass after Show, so the tests look at a tool that has run its first updates.
    // The result may be null, which is why the callers assert on it first.
    std::shared_ptr<CaptureSceneCtrl> Open() {
        auto tool = CaptureSceneCtrl::Show();
        step(3);
        return tool;
    }
    // The path is relative to the tool's root object. A null tool, a destroyed root or an unknown
    // path gives null, so a caller can assert instead of crashing.
    static eng::SceneObject* Child(const std::shared_ptr<CaptureSceneCtrl>& tool, const std::string& path) {
        eng::Transform* t = tool && tool->gameObject ? tool->gameObject->transform().find(path) : nullptr;
        return t ? &t->owner() : nullptr;
    }
    // Invokes the click event directly, with no pointer and no hit test, so a button covered by
    // something else still fires. The ASSERT returns from this helper only: with a missing button
    // the test is marked failed, but the caller goes on with its next line.
    static void Press(const std::shared_ptr<CaptureSceneCtrl>& tool, const std::string& button) {
        eng::SceneObject* go = Child(tool, button);
        ASSERT_TRUE(go && go->get<eng::Button>()) << button;
        go->get<eng::Button>()->on_click.invoke();
    }
    // The text is set in one go, without keystrokes or a submit; the tests press BtnLoad
    // afterwards to act on it.
    void Type(const std::shared_ptr<CaptureSceneCtrl>& tool, const std::string& text) {
        eng::SceneObject* go = Child(tool, "CardIdInput");
        ASSERT_TRUE(go && go->get<eng::InputField>());
        go->get<eng::InputField>()->set_text(text);
    }
    // Asks the model controller for its current locator at each call, so after a card change it
    // gives the new model. Fetch it again after a change: a pointer kept from before may refer to
    // a destroyed object. Null means that no model is there.
    static eng::SceneObject* Model(const std::shared_ptr<CaptureSceneCtrl>& tool) {
        const auto& locator = tool && tool->_modeCtrl ? tool->_modeCtrl->locater() : nullptr;
        return locator ? locator->gameObject.get() : nullptr;
    }
    // The shadow counts as shown when the renderer on hero_base_body has a second material with
    // PlanarShadowV2 in its name. The first renderer of that name decides, and a model without one
    // has no shadow.
    static bool PlanarShadow(eng::SceneObject& model) {
        for (auto* r : model.get_all_in_children<eng::Renderer>())
            if (r->owner().name() == "hero_base_body")
                return r->shared_materials.size() > 1 && r->shared_materials[1] &&
                       r->shared_materials[1]->name().find("PlanarShadowV2") != std::string::npos;
        return false;
    }
    // Binary mode keeps the PNG bytes free of newline translation. A file that cannot be opened
    // reads as an empty string, which the size check in the save test catches.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts the info entries whose whole text matches, over the log since it was last cleared. It
    // is a running total: two successful saves give 1, then 2.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Info && e.text == text) ++n;
        return n;
    }

    std::filesystem::path work, previousFolder;
    // Set by a test that provokes an error on purpose. TearDown then skips its check for the whole
    // test, errors logged before the flag was set included.
    bool expectErrors = false;
};

TEST_F(CaptureToolTest, TheListShowsThreeCardsALineAndALaterCardKeepsItsId) {
    // Seven cards under six ids, as 1012 comes twice. The text gives every owned card a cell, in
    // lines of 3, 3 and 1, while the dictionary is keyed by card id and keeps one entry for 1012.
    const int ids[] = {1001, 1011, 1012, 1013, 1014, 1020, 1012};
    std::vector<std::shared_ptr<CardHeroModel>> owned;
    for (size_t i = 0; i < std::size(ids); ++i) owned.push_back(Own("c" + std::to_string(i), ids[i]));
    auto tool = Open();
    ASSERT_TRUE(tool && tool->Content && tool->_modeCtrl);
    // Each cell ends in four spaces, the last of a line too, and a line break follows only a full
    // line of three.
    EXPECT_EQ(tool->Content->text,
              "hero1001:1001    hero1011:1011    hero1012:1012    \n"
              "hero1013:1013    hero1014:1014    hero1020:1020    \n"
              "hero1012:1012    ");
    ASSERT_EQ(tool->_modeCtrl->_cardModelDic.size(), 6u);
    EXPECT_EQ(tool->_modeCtrl->_cardModelDic.at("1012"), owned.back()) << "the later card";
    EXPECT_EQ(tool->_modeCtrl->hero(), owned.front()) << "the first card is shown";
    EXPECT_EQ(tool->_modeCtrl->HeroCardId(), "1001");
}

TEST_F(CaptureToolTest, TheModelIsCapturedOnItsOwnCameraAsAStatue) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    const auto& capture = tool->_modeCtrl->captureObject();
    ASSERT_TRUE(capture.root && capture.camera && capture.modelAnchor);
    EXPECT_EQ(capture.camera->owner().transform().local_position(), CaptureCardModelCtrl::kCameraPos);
    auto* lens = capture.camera->owner().get<eng::PerspectiveCamera>();
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->near_clip_plane, 10);
    auto* texture = dynamic_cast<eng::RenderTexture*>(capture.camera->target_texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 512);
    ASSERT_TRUE(tool->_modeCtrl->heroImage && tool->_modeCtrl->HeroModelGO);
    // Compared by pointer: the image on screen must show the very texture that the capture camera
    // draws into, not another of the same size.
    EXPECT_EQ(tool->_modeCtrl->heroImage->texture.get(), texture);
    EXPECT_TRUE(tool->_modeCtrl->heroImage->owner().active_in_hierarchy());

    eng::SceneObject* model = Model(tool);
    ASSERT_TRUE(model);
    const auto& locator = tool->_modeCtrl->locater();
    ASSERT_TRUE(locator->controller());
    EXPECT_EQ(locator->controller()->GetAction(), AnimAction::Idle);
    EXPECT_EQ(locator->controller()->GetAnimIndex(), 1);
    EXPECT_EQ(model->transform().local_scale(), (eng::Vec3{100, 100, 100}));
    eng::Transform& first = capture.modelAnchor->transform().child(0);
    EXPECT_EQ(first.local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_NEAR(eng::euler_of(first.local_rotation()).y, 180, 0.01f);

    // The sliders drive the statue look every frame: brightness 2 x 0.32 + 1.
    ASSERT_TRUE(tool->_statueRenderer && tool->_anim && tool->_animator);
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<StatueRenderer>(first.owner()), tool->_statueRenderer);
    EXPECT_FLOAT_EQ(tool->_statueRenderer->statueDegree, 1);
    EXPECT_FLOAT_EQ(tool->_statueRenderer->brightness, 1.64f);
    // The step gives the tool a frame in which to read the moved sliders. The degree passes
    // through as 0.5, and brightness 1 becomes 2 x 1 + 1 = 3.
    tool->statueDegree->set_value(0.5f);
    tool->brightness->set_value(1);
    step();
    EXPECT_FLOAT_EQ(tool->_statueRenderer->statueDegree, 0.5f);
    EXPECT_FLOAT_EQ(tool->_statueRenderer->brightness, 3);

    // Closing destroys the tool with its capture and gives the texture back.
    Press(tool, "BtnClose");
    EXPECT_FALSE(capture.root);
    // Compared with startTemporaries rather than with zero, so that only textures taken by this
    // tool can upset the result.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries);
    EXPECT_FALSE(CaptureSceneCtrl::current());
}

// What one press asked of the skeletal animator: the state it entered, or the
// clip it found missing (with the variant asked), or nothing.
std::string CaptureToolPressResult(const std::shared_ptr<CaptureSceneCtrl>& tool, eng::LogCapture& log,
                                   const std::string& button) {
    // The count is taken before the click because the same state can be played twice running;
    // comparing only the last name would miss a repeat.
    const size_t played = tool->_animator->played_states().size();
    // Cleared so that an error found below comes from this press and not from an earlier one.
    log.clear();
    tool->gameObject->transform().find(button)->owner().get<eng::Button>()->on_click.invoke();
    if (tool->_animator->played_states().size() > played) return "play " + tool->_animator->played_states().back();
    // Reached only when no state was entered. The name lies between the first colon and the
    // full-width comma: with the colon at 22 and the comma at 28, the length is 28 - 22 - 1 = 5,
    // as for "Birth".
    for (const auto& e : log.entries())
        if (e.level == eng::LogLevel::Error && e.text.rfind("clip not loaded, state:", 0) == 0)
            return "missing " + e.text.substr(e.text.find(':') + 1, e.text.find("，") - e.text.find(':') - 1);
    return "";
}

TEST_F(CaptureToolTest, ElevenPressesPlayNineActionsAndTwiceNothingThenBirthAgain) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_animator && tool->_anim);
    // The capture loads every clip it can play, the birth, the single attack
    // and the fail among them; None and Special play nothing.
    const std::vector<std::string> want = {"play Birth", "play Attack", "play Idle", "play Issue",
                                           "play Repel", "play Move",   "play Dead", "play Win",
                                           "",           "play Fail",   "",          "play Birth"};
    // The results are gathered first and compared as a whole, so a failure prints the full
    // sequence instead of the first wrong press.
    std::vector<std::string> got;
    for (size_t i = 0; i < want.size(); ++i) got.push_back(CaptureToolPressResult(tool, *log, "BtnSwitchAnim"));
    EXPECT_EQ(got, want);
    // The index counts on past the cycle of eleven instead of wrapping: 12 - 11 = 1 gives Birth
    // again. Three more presses make it 15, and 15 - 11 = 4 is the fourth entry, Issue.
    EXPECT_EQ(tool->_animIndex, 12);
    // The repeat plays the current action again: index 13 is Attack, 15 Issue.
    for (int i = 0; i < 3; ++i) CaptureToolPressResult(tool, *log, "BtnSwitchAnim");
    EXPECT_EQ(CaptureToolPressResult(tool, *log, "BtnRepeatAnim"), "play Issue");
    // A repeat leaves the index alone, so the next switch goes on from where the presses stood.
    EXPECT_EQ(tool->_animIndex, 15);
}

TEST_F(CaptureToolTest, PauseAndSlowPlaybackSetTheAnimatorsSpeed) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_animator && tool->_anim);
    // The cases are one sequence on one tool, each starting from the state the last one left, so
    // their order matters. Pause and slow are separate switches: turning slow on sets the speed to
    // 0.2 without ending the pause, and resuming takes the slow speed rather than 1.
    struct Case {
        const char* button;
        float speed;
        bool paused;
    } cases[] = {
        {"BtnPause", 0, true},          // paused
        {"BtnNextFrame", 0.2f, true},   // slow while paused: it moves at 0.2
        {"BtnPause", 0.2f, false},      // resumed, still slow
        {"BtnNextFrame", 1, false},     // slow off
        {"BtnNextFrame", 0.2f, false},  // and on again
    };
    for (const Case& c : cases) {
        Press(tool, c.button);
        EXPECT_FLOAT_EQ(tool->_animator->speed, c.speed) << c.button;
        EXPECT_EQ(tool->_isPause, c.paused) << c.button;
    }
}

TEST_F(CaptureToolTest, TheCameraStepsAndADragTurnsTheModelAnchor) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    const auto& capture = tool->_modeCtrl->captureObject();
    ASSERT_TRUE(capture.camera && capture.modelAnchor);
    eng::Transform& camera = capture.camera->owner().transform();
    const struct {
        const char* button;
        eng::Vec3 step;
    } steps[] = {{"BtnLeft", {5, 0, 0}}, {"BtnRight", {-5, 0, 0}}, {"BtnUp", {0, -5, 0}},
                 {"BtnDown", {0, 5, 0}}, {"BtnBefore", {0, 0, 5}}, {"BtnBack", {0, 0, -5}}};
    // Each step is measured from the position just before its press, so neither the starting point
    // nor the earlier steps matter.
    for (const auto& s : steps) {
        const eng::Vec3 before = camera.local_position();
        Press(tool, s.button);
        const eng::Vec3 after = camera.local_position();
        EXPECT_EQ((eng::Vec3{after.x - before.x, after.y - before.y, after.z - before.z}), s.step) << s.button;
    }

    // A real drag across the drag area: -0.3 degrees per pixel, and hits pass
    // through the area while it lasts.
    eng::SceneObject* area = tool->_modeCtrl->DragArea.get();
    ASSERT_TRUE(area);
    const eng::Vec2 start = eng::ui::screen_point_of(*area);
    eng::input::mouse_move(start);
    eng::input::mouse_press(0);
    // The press gets a frame before the pointer moves, so the drag threshold is measured from the
    // start point.
    step();
    eng::input::mouse_move({start.x + 12, start.y});  // past the threshold: the drag begins
    step();
    EXPECT_TRUE(area->get<IgnoreRaycast>()) << "during the drag";
    eng::input::mouse_move({start.x + 22, start.y});  // a drag of 10 px
    step();
    eng::input::mouse_release(0);
    step();
    EXPECT_FALSE(area->get<IgnoreRaycast>()) << "after it";
    // The first 12 pixels only begin the drag; the next 10 turn the anchor by 10 x -0.3 = -3
    // degrees. The remainder brings an angle reported as 357 back to -3, so either form passes.
    EXPECT_NEAR(std::remainder(eng::euler_of(capture.modelAnchor->transform().local_rotation()).y, 360.0f), -3, 0.01f);
}

TEST_F(CaptureToolTest, SaveWritesThePictureNamedByIdAndShadowBesideTheWorkingFolder) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    auto* texture = dynamic_cast<eng::RenderTexture*>(tool->_modeCtrl->heroImage->texture.get());
    ASSERT_TRUE(texture);
    // An opaque red background gives the saved picture known bytes at its corners, which the
    // checks on the rows below rely on.
    texture->clear_color = {1, 0, 0, 1};
    eng::SceneObject* model = Model(tool);
    ASSERT_TRUE(model);
    ASSERT_TRUE(PlanarShadow(*model)) << "the capture template's own shadow";

    // The template already shows a shadow, so the first press sets the flag and leaves the look as
    // it was. Only the second press takes the shadow off the model, and the file name loses its
    // suffix with it.
    Press(tool, "BtnShadow");
    EXPECT_TRUE(tool->_isShowShadow);
    EXPECT_TRUE(PlanarShadow(*model));
    Press(tool, "BtnSave");
    const std::filesystem::path folder = device_root / "work" / "ZZ";
    EXPECT_TRUE(std::filesystem::exists(folder / "model_1001_shadow.png"));
    EXPECT_EQ(Toasts("[891]"), 1);

    Press(tool, "BtnShadow");
    EXPECT_FALSE(tool->_isShowShadow);
    EXPECT_FALSE(PlanarShadow(*model));
    Press(tool, "BtnSave");
    EXPECT_EQ(Toasts("[891]"), 2);
    EXPECT_EQ(eng::RenderTexture::active(), nullptr) << "the active target is restored";

    for (const char* name : {"model_1001_shadow.png", "model_1001.png"}) {
        const std::string png = Read(folder / name);
        // 33 bytes are the 8 of the PNG signature and the 25 of the header chunk: length 4, type
        // 4, data 13 and checksum 4. The fixed offsets below need them all.
        ASSERT_GT(png.size(), 33u) << name;
        // The first 24 bytes end with the width and the height, so this compares the signature,
        // the start of the header chunk and the 512 x 512 size.
        EXPECT_EQ(png.substr(0, 24), testing_support::png_header(512, 512).substr(0, 24)) << name;
        // The IDAT chunk holds 512 rows of a filter byte and 512 red pixels.
        const auto raw = testing_support::png_rows(png);
        ASSERT_TRUE(raw);
        ASSERT_EQ(raw->size(), 512u * (512u * 4u + 1u));
        // Filter type 0 means the row is stored unfiltered, so the next four bytes can be read
        // directly as the first pixel.
        EXPECT_EQ((*raw)[0], 0);
        EXPECT_EQ((std::vector<uint8_t>(raw->begin() + 1, raw->begin() + 5)), (std::vector<uint8_t>{255, 0, 0, 255}));
        EXPECT_EQ(raw->back(), 255);
        // The checksum of the header chunk.
        const std::string ihdr = png.substr(12, 17);
        // The checksum covers the chunk's type and data, bytes 12 to 28, and is stored big-endian
        // in bytes 29 to 32.
        uint32_t crc = 0;
        for (size_t i = 29; i < 33; ++i) crc = (crc << 8) | static_cast<unsigned char>(png[i]);
        EXPECT_EQ(eng::crypto::crc32(eng::as_bytes(ihdr)), crc) << name;
    }

    // A folder that cannot be made: no file, no toast, the failure logged.
    expectErrors = true;
    std::filesystem::remove_all(folder);
    // A plain file now holds the folder's name, so the directory cannot be created. The stream is
    // a temporary and closes at the end of this statement, before the save is pressed.
    std::ofstream(folder) << "a file";
    Press(tool, "BtnSave");
    EXPECT_EQ(Toasts("[891]"), 2);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "WriteFile failed"));
}

TEST_F(CaptureToolTest, ATypedIdChangesTheCardThroughTheDissolve) {
    Own("k1", 1001);
    auto second = Own("k2", 1011);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    // Three presses move the index off 0, so the checks below can tell a kept model (3) from a
    // newly loaded one (0).
    for (int i = 0; i < 3; ++i) Press(tool, "BtnSwitchAnim");
    log->clear();  // the model's missing birth and attack clips
    // The reference turns empty once its object is destroyed, so it shows when the old capture
    // really goes.
    const eng::Ref<eng::SceneObject> old = tool->_modeCtrl->captureObject().root;
    ASSERT_TRUE(old);

    // An id not listed, or typed text that is none, changes nothing.
    for (const char* typed : {"9999", "1011' OR 1=1", ""}) {
        // The second text begins with a listed id. It must be refused as a whole, not read as 1011
        // up to the first odd character.
        Type(tool, typed);
        Press(tool, "BtnLoad");
        step(2);
        EXPECT_EQ(tool->_modeCtrl->captureObject().root.get(), old.get()) << typed;
        EXPECT_EQ(tool->_animIndex, 3) << typed;
    }

    Type(tool, "1011");
    Press(tool, "BtnLoad");
    // No frame has passed since the press, so this is still the old model, now carrying the
    // dissolve.
    eng::SceneObject* model = Model(tool);
    ASSERT_TRUE(model);
    EXPECT_TRUE(HotGameObjectExt::GetHotComponent<ModelMeltCtrl>(*model)) << "the old model dissolves first";
    EXPECT_TRUE(old) << "until the burn ends";
    // Stops as soon as the old capture is gone; the limit of 60 frames turns a dissolve that never
    // ends into a failure instead of a hang.
    for (int i = 0; i < 60 && old; ++i) step();
    EXPECT_FALSE(old);
    step(3);
    EXPECT_EQ(tool->_modeCtrl->hero(), second);
    ASSERT_TRUE(tool->_modeCtrl->captureObject().root);
    EXPECT_EQ(tool->_animIndex, 0) << "a new model starts the presses again";
    ASSERT_TRUE(tool->_anim && Model(tool));
    EXPECT_EQ(tool->_anim->gameObject.get(), Model(tool)) << "the look-up ran again";

    // Without the dissolve the old capture goes at once.
    testing_support::DevOptions()->UseModelDissolveEffect = false;
    const eng::Ref<eng::SceneObject> current = tool->_modeCtrl->captureObject().root;
    Type(tool, "1001");
    Press(tool, "BtnLoad");
    // Checked with no step after the press: the old capture must be destroyed within the click
    // itself.
    EXPECT_FALSE(current);
    step(3);
    EXPECT_EQ(tool->_modeCtrl->HeroCardId(), "1001");
    testing_support::DevOptions()->UseModelDissolveEffect = true;
}

TEST_F(CaptureToolTest, APlayerWithoutCardsGetsAnEmptyListAndNothingToSave) {
    auto tool = Open();
    ASSERT_TRUE(tool && tool->Content && tool->_modeCtrl);
    EXPECT_EQ(tool->Content->text, "");
    EXPECT_FALSE(tool->_modeCtrl->captureObject().root);
    // With no model captured each of these presses must do nothing. An error logged by one of them
    // would also fail the test in TearDown.
    for (const char* button : {"BtnSwitchAnim", "BtnPause", "BtnShadow", "BtnLeft", "BtnSave"}) Press(tool, button);
    EXPECT_FALSE(std::filesystem::exists(device_root / "work" / "ZZ"));
    EXPECT_EQ(Toasts("[891]"), 0);
}

TEST_F(CaptureToolTest, TheGMDialogsCaptureButtonOpensTheTool) {
    namespace tpl = testing_support::award_templates;
    // The dialog's screen effect, with its two looks.
    tpl::WriteTemplate(device_root / "Resources", "BuildOut/ScenePrefabs/Common/UIScreenEffect.prefab",
                       tpl::Node("UIScreenEffect", {tpl::Rect()},
                                 {tpl::Node("GO_enable", {tpl::Rect()}), tpl::Node("GO_disable", {tpl::Rect()}, {}, nullptr, false)}));
    Own("k1", 1001);
    auto dialog = UIDialog::CreateDialog<GMDialog>();
    ASSERT_TRUE(dialog);
    dialog->Show();
    step(2);
    ASSERT_TRUE(dialog->wrapper && dialog->wrapper->Btn_testCapture);
    dialog->wrapper->Btn_testCapture->on_click.invoke();
    step(3);
    // The button hands back no pointer, so the opened tool is looked up through the static
    // accessor.
    auto tool = CaptureSceneCtrl::current();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    EXPECT_EQ(tool->_modeCtrl->HeroCardId(), "1001");
}

}  // namespace

namespace {

TEST_F(CaptureToolTest, ADeckCardDraggedOverTheModelTintsIt) {
    Own("k1", 1001);
    auto tool = Open();
    ASSERT_TRUE(tool && tool->_modeCtrl);
    auto render = HotGameObjectExt::GetHotComponentInChildren<ModelRenderCtrl>(*Model(tool));
    ASSERT_TRUE(render) << "the knight's model carries the render mode switcher";
    const struct {
        int flag;
        RenderType look;
        const char* warning;
    } cases[] = {{2, RenderType::DANGEROUS, ""}, {1, RenderType::SELECT_GREEN, ""}, {3, RenderType::DEFAULT, "? HeapBG"},
                 {7, RenderType::DEFAULT, "? 7"}};
    for (const auto& c : cases) {
        // A new drag source for each case, since the flag given to Init decides the look. Flags 2
        // and 1 have looks of their own; 3 and 7 fall to the default with a warning, which names
        // the flag for 3 and prints the number for 7.
        auto dragged = eng::SceneObject::create("dragged", &panel->transform());
        ZRDragCtrl::Init(*dragged, ZRDragDirection::AllDirection, c.flag);
        tool->_modeCtrl->ModelOnPointerEnter(dragged.get());
        EXPECT_EQ(render->rType(), c.look) << c.flag;
        if (*c.warning) {
            EXPECT_TRUE(Warned(c.warning)) << c.flag;
        }
        // Leaving must restore the default look, so each case starts from the same state.
        tool->_modeCtrl->ModelOnPointerExit(dragged.get());
        EXPECT_EQ(render->rType(), RenderType::DEFAULT) << c.flag;
        eng::destroy_now(*dragged);
    }
    // An object that is no drag source changes nothing.
    auto plain = eng::SceneObject::create("plain", &panel->transform());
    // A look other than the default is set first; otherwise an untouched model could not be told
    // from one that was reset.
    tool->_modeCtrl->ChangeRenderMode(RenderType::DANGEROUS);
    tool->_modeCtrl->ModelOnPointerEnter(plain.get());
    EXPECT_EQ(render->rType(), RenderType::DANGEROUS);
}

}  // namespace
