// The JavaScript host: the module loader, the environment, the manager and the
// component that binds a scene object to a module.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/crypto.h"
#include "engine/js.h"
#include "framework/HotJsBehaviour.h"
#include "framework/PuertsManager.h"
#include "framework/ZRPuertsLoader.h"
#include "framework/ZRUtilEncrypt.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using eng::js::Value;

// The loader's own root must equal this, because the in-memory assets are stored under the full
// path and a different prefix would make every module look missing.
const std::string kRoot = "BuildOut/Others/src-js/";

// Text assets in memory, reporting a missing one the way the asset facade does
// when asked to.
struct Assets {
    // Keyed by full asset path, root and ".txt" suffix included.
    std::map<std::string, std::string> texts;
    // Each request in order, with its report flag, so that a test can tell a silent lookup from a
    // read that must complain.
    std::vector<std::pair<std::string, bool>> asked;

    // The returned function holds a bare pointer to this object and is usable only while the
    // object lives; the fixture installs a new one for each test.
    ZRModuleSource source() {
        return [this](const std::string& path, bool report) -> std::optional<std::string> {
            asked.emplace_back(path, report);
            auto it = texts.find(path);
            if (it != texts.end()) return it->second;
            if (report) eng::log::error("missing asset: " + path);
            return std::nullopt;
        };
    }
    // A module file as the packs store it: Base64 of the scrambled UTF-8 source.
    void module(const std::string& name, const std::string& source) {
        // Scrambling comes before Base64, so a reader has to undo them in the opposite order. The
        // name "app" is stored under the root as "app.js.txt".
        texts[kRoot + name + ".js.txt"] = eng::crypto::base64_encode(ZRUtilEncrypt::Scramble(eng::as_bytes(source)));
    }
};

class JsHostTest : public testing_support::EngineTest {
protected:
    // The module source is static state of the loader class, so loaders created later, including
    // the one behind the manager, read from this test's assets.
    void SetUp() override {
        EngineTest::SetUp();
        ZRPuertsLoader::SetModuleSource(assets.source());
    }
    // A loader-backed environment of the test's own.
    std::unique_ptr<eng::js::Env> env() { return std::make_unique<eng::js::Env>(std::make_shared<ZRPuertsLoader>()); }
    // Runs in the manager's environment, so PuertsManager must have been initialised first;
    // without an environment Eval throws.
    std::string eval(const std::string& text) { return PuertsManager::inst().Eval<std::string>(text); }

    Assets assets;
};

// ------------------------------------------------------------------ loader

TEST_F(JsHostTest, LoaderMapsEveryJsSuffixBelowTheScriptRoot) {
    // The mapping is a plain replacement of each ".js" by ".js.txt", wherever it stands.
    // "a.js/b.js" therefore changes in its directory too, and "x.js.txt" gains a second ".txt".
    struct Row {
        const char* path;
        const char* mapped;
    } rows[] = {
        {"app.js", "app.js.txt"},
        {"x.js.txt", "x.js.txt.txt"},
        {"ui/panel.js", "ui/panel.js.txt"},
        {"a.js/b.js", "a.js.txt/b.js.txt"},
        {"noext", "noext"},
    };
    ZRPuertsLoader loader;
    EXPECT_EQ(loader.root, kRoot);
    for (const Row& r : rows) {
        EXPECT_EQ(ZRPuertsLoader::MapPath(r.path), r.mapped) << r.path;
        // Emptied so that the size check proves exactly one request for each FileExists.
        assets.asked.clear();
        loader.FileExists(r.path);
        ASSERT_EQ(assets.asked.size(), 1u);
        EXPECT_EQ(assets.asked[0].first, kRoot + r.mapped);
        EXPECT_FALSE(assets.asked[0].second) << "a lookup must not report a missing asset";
    }
}

TEST_F(JsHostTest, LoaderDecodesBase64ThenDescramblesThenReadsUtf8) {
    // The non-ASCII text shows that the bytes survive decoding and descrambling unchanged.
    const std::string source = "var greeting = '你好, 世界';\n";
    assets.module("app", source);
    ZRPuertsLoader loader;
    std::string debugpath;
    EXPECT_TRUE(loader.FileExists("app.js"));
    EXPECT_EQ(loader.ReadFile("app.js", debugpath), source);
    EXPECT_EQ(debugpath, "Assets/ResourcesHot/BuildOut/Others/src-js/app.js.txt");
    // Reading asks with the report flag set, in contrast to FileExists, which passes false.
    EXPECT_EQ(assets.asked.back(), std::make_pair(kRoot + "app.js.txt", true));
}

TEST_F(JsHostTest, LoaderMissingAndMalformedModules) {
    ZRPuertsLoader loader;
    // Asking whether a module exists is an ordinary question, so the absent file leaves no error
    // in the log.
    EXPECT_FALSE(loader.FileExists("gone.js"));
    EXPECT_EQ(log->count(LogLevel::Error), 0);

    std::string debugpath;
    try {
        // A read of a missing file does both: the source logs the path, then the loader raises.
        // FAIL() returns from the test without throwing, so the handler below cannot mistake it
        // for the expected error.
        loader.ReadFile("gone.js", debugpath);
        FAIL() << "a missing module file must raise";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.type_name(), "FileNotFoundException");
    }
    EXPECT_TRUE(log->has(LogLevel::Error, "missing asset: " + kRoot + "gone.js.txt"));

    // The percent signs are outside the Base64 alphabet, so decoding already fails and no
    // descrambled text is produced.
    assets.texts[kRoot + "bad.js.txt"] = "%% not base64 %%";
    EXPECT_THROW(loader.ReadFile("bad.js", debugpath), eng::FormatError);

    ZRPuertsLoader::SetModuleSource(nullptr);
    EXPECT_FALSE(ZRPuertsLoader().FileExists("app.js")) << "without a source no module exists";
}

// ------------------------------------------------------------------ environment

TEST(JsModulePath, ResolvesNamesBelowTheRootOnly) {
    // Only names starting with "./" or "../" use the directory: "lib/util" asked from "ui" still
    // starts at the root. ".js" is added unless present. "a/../../x" enters a, returns to the root
    // and then climbs above it, so it has no path; neither has an empty name, a lone dot or a name
    // with a backslash.
    struct Row {
        const char* dir;
        const char* name;
        std::optional<std::string> path;
    } rows[] = {
        {"", "app", "app.js"},
        {"", "app.js", "app.js"},
        {"ui", "./panel", "ui/panel.js"},
        {"ui/list", "../panel", "ui/panel.js"},
        {"ui", "lib/util", "lib/util.js"},
        {"", "a/./b/../c", "a/c.js"},
        {"", "../x", std::nullopt},
        {"ui", "../../x", std::nullopt},
        {"", "a/../../x", std::nullopt},
        {"", "", std::nullopt},
        {"", "a\\b", std::nullopt},
        {"", ".", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(eng::js::module_path(r.dir, r.name), r.path) << r.dir << " | " << r.name;
}

TEST_F(JsHostTest, EvaluationValuesAndErrors) {
    auto e = env();
    EXPECT_EQ(e->eval_value("1 + 2", "chunk").as_number(), 3);
    // The two escapes are one surrogate pair and must come out as a single four-byte UTF-8
    // character, not as two encoded halves.
    EXPECT_EQ(e->eval_value("'\\ud83d\\ude00' + '中'", "chunk").as_string(), "\xF0\x9F\x98\x80中");
    // Half a pair has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD. The C++ literal is
    // split because a following "b" would be read as another digit of the hex escape.
    EXPECT_EQ(e->eval_value("'a\\ud800b'", "chunk").as_string(), "a\xEF\xBF\xBD" "b") << "a lone surrogate";
    EXPECT_TRUE(e->eval_value("null", "chunk").is_null());

    struct Row {
        const char* text;
        const char* fragment;
    } rows[] = {
        {"var x = ;", "SyntaxError"},
        {"\n\nnoSuchThing();", "ReferenceError"},
        {"\nthrow new Error('boom');", "Error: boom (where.js:2)"},
        {"throw 'plain';", "plain"},
    };
    for (const Row& r : rows) {
        try {
            e->eval(r.text, "where.js");
            ADD_FAILURE() << r.text;
        } catch (const eng::js::JsError& err) {
            EXPECT_NE(std::string(err.message()).find(r.fragment), std::string::npos) << err.message();
        }
    }
}

// typeof gives "undefined" for an undeclared name instead of throwing, so each name can be probed
// without a try block.
TEST_F(JsHostTest, ScriptsSeeNoHostBindingsButRequire) {
    auto e = env();
    for (const char* name : {"Duktape", "print", "alert", "process", "console", "os", "fs"})
        EXPECT_EQ(e->eval_value(std::string("typeof ") + name, "chunk").as_string(), "undefined") << name;
    EXPECT_EQ(e->eval_value("typeof require", "chunk").as_string(), "function");
}

TEST_F(JsHostTest, NativeFunctionsAndErrorsCrossBothWays) {
    auto e = env();
    Value add = e->function([](std::span<const Value> args) -> Value {
        return args[0].as_number() + args[1].as_number();
    });
    // A native exception becomes a script error whose message is the type name, a colon and the
    // text. A script can catch it there; uncaught, it comes back to C++ as a JsError with the same
    // text inside.
    Value fail = e->function([](std::span<const Value>) -> Value { throw eng::KeyNotFoundError("no such key"); });
    // At the top level of a script "this" is the global object, so properties set on it become
    // global names.
    Value g = e->eval_value("this", "chunk");
    g.set("add", add);
    g.set("fail", fail);
    EXPECT_EQ(e->eval_value("add(2, 40)", "chunk").as_number(), 42);
    EXPECT_EQ(e->eval_value("try { fail(); } catch (err) { 'caught ' + err.message }", "chunk").as_string(),
              "caught KeyNotFoundException: no such key");
    try {
        e->eval("fail();", "chunk");
        FAIL();
    } catch (const eng::js::JsError& err) {
        EXPECT_NE(std::string(err.message()).find("KeyNotFoundException: no such key"), std::string::npos);
    }
    Value twice = e->eval_value("(function (f, x) { return f(x, x); })", "chunk");
    // The native function goes back into the engine as an argument and is called by the script:
    // add(4, 4) gives 8.
    EXPECT_EQ(twice.call({add, 4}).as_number(), 8);
    EXPECT_THROW(Value(5).get("x"), eng::js::JsError);
}

TEST_F(JsHostTest, RequireLoadsOnceResolvesRelativeAndAllowsCycles) {
    // lib/a requires lib/b before it sets its own name, so when lib/b asks for lib/a it receives
    // the unfinished exports object and sees no name yet. "./b" is resolved against lib, the
    // directory of the requiring module.
    assets.module("lib/a", "exports.b = require('./b'); exports.name = 'a';");
    assets.module("lib/b", "var a = require('./a'); exports.sawPartialA = (a.name === undefined); exports.name = 'b';");
    assets.module("top", "exports.hits = (exports.hits || 0) + 1;");
    auto e = env();
    Value a = e->require("lib/a");
    EXPECT_EQ(a.get("b").get("name").as_string(), "b");
    EXPECT_TRUE(a.get("b").get("sawPartialA").as_bool());
    // Identity of the exports object, not equality, is what shows that the module was taken from
    // the cache. The name with ".js" has to reach the same entry.
    EXPECT_TRUE(e->require("lib/a").same(a));
    EXPECT_TRUE(e->eval_value("require('lib/a.js')", "chunk").same(a));
    e->require("top");
    EXPECT_EQ(e->require("./top").get("hits").as_number(), 1);
    try {
        // From lib the path climbs one level above the root, so it is refused, and the message
        // quotes the name as the script wrote it.
        e->eval("require('lib/../../secret')", "chunk");
        FAIL();
    } catch (const eng::js::JsError& err) {
        EXPECT_NE(std::string(err.message()).find("Cannot find module 'lib/../../secret'"), std::string::npos);
    }
    EXPECT_THROW(e->require("absent"), eng::js::JsError);
}

TEST_F(JsHostTest, DisposedEnvironmentRefusesItsValues) {
    auto e = env();
    // Both handles are declared after e and would normally be destroyed before it. Resetting e by
    // hand at the end reverses that, so their destructors run with the environment gone.
    Value fn = e->eval_value("(function () { return 1; })", "chunk");
    Value obj = e->new_object();
    EXPECT_TRUE(fn.alive());
    e->dispose();
    EXPECT_TRUE(e->disposed());
    EXPECT_FALSE(fn.alive());
    EXPECT_THROW(fn.call(), eng::js::JsError);
    EXPECT_THROW(obj.get("x"), eng::js::JsError);
    EXPECT_THROW(e->eval("1", "chunk"), eng::js::JsError);
    e.reset();  // values outliving their environment are dropped safely
}

TEST_F(JsHostTest, DisposeFromInsideAScriptWaitsForTheOutermostCall) {
    auto e = env();
    eng::js::Env* raw = e.get();
    // dispose() is called while the script that called stop() is still running. Freeing the engine
    // there would pull it from under the active call, so the work is put off until eval_value is
    // about to return.
    Value stop = e->function([raw](std::span<const Value>) -> Value {
        raw->dispose();
        return "stopped";
    });
    e->eval_value("this", "chunk").set("stop", stop);
    // "stopped" joined with the array length 3 proves that the statements after stop() still ran.
    Value r = e->eval_value("var s = stop(); var after = [1, 2, 3].length; s + after", "chunk");
    EXPECT_EQ(r.as_string(), "stopped3");
    EXPECT_TRUE(e->disposed());
    EXPECT_THROW(e->eval("1", "chunk"), eng::js::JsError);
}

// ------------------------------------------------------------------ manager

TEST_F(JsHostTest, ManagerIsOnePersistentComponent) {
    PuertsManager& m = PuertsManager::inst();
    EXPECT_EQ(&PuertsManager::inst(), &m);
    EXPECT_EQ(m.owner().name(), "_PuertsManager");
    EXPECT_TRUE(m.owner().persistent());
    // inst() creates the component but no environment; until Init() has run, Eval has nothing to
    // work with and throws.
    EXPECT_EQ(m.jsEnv(), nullptr);
    EXPECT_THROW(m.Eval("1"), eng::InvalidOperationError);

    // After its object is destroyed, inst() must make a new component and not hand out the old
    // one.
    eng::destroy_now(m.owner());
    PuertsManager& again = PuertsManager::inst();
    EXPECT_EQ(again.owner().name(), "_PuertsManager");
    EXPECT_FALSE(again.owner().destroyed());
}

TEST_F(JsHostTest, InitEvaluatesTheEntryModuleInANewEnvironmentEachTime) {
    // The counter lives on the global object, so running the module twice in one environment would
    // give 2. It stays at 1 because the second Init() starts with fresh globals.
    assets.module("app", "globalThis.runs = (globalThis.runs || 0) + 1;");
    PuertsManager& m = PuertsManager::inst();
    m.Init();
    EXPECT_EQ(m.Eval<double>("runs"), 1);
    EXPECT_EQ(assets.asked.back(), std::make_pair(kRoot + "app.js.txt", true));
    // A function from the first environment, kept across the second Init() to show that replacing
    // an environment also ends the handles into it.
    Value old = m.Eval<Value>("(function () {})");
    m.Init();
    EXPECT_EQ(m.Eval<double>("runs"), 1) << "a new environment runs the module afresh";
    EXPECT_FALSE(old.alive()) << "the replaced environment is disposed";
}

TEST_F(JsHostTest, AMissingEntryModuleRunsNothingAndAFailingOneReachesTheCaller) {
    PuertsManager& m = PuertsManager::inst();
    // The absent entry is found out by a silent lookup, so there is neither an exception nor an
    // error line, and the environment is ready for use.
    EXPECT_NO_THROW(m.Init());
    EXPECT_NE(m.jsEnv(), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
    assets.module("app", "throw new Error('app failed');");
    // The error of the entry module passes through Init(), yet the new environment stays in place.
    EXPECT_THROW(m.Init(), eng::js::JsError);
    EXPECT_NE(m.jsEnv(), nullptr);
}

TEST_F(JsHostTest, DestroyingTheManagerDisposesTheEnvironment) {
    assets.module("app", "");
    PuertsManager& m = PuertsManager::inst();
    m.Init();
    // A handle held by the test does not keep the environment alive; destroying the manager's
    // object ends both.
    Value v = m.Eval<Value>("({})");
    eng::destroy_now(m.owner());
    EXPECT_FALSE(v.alive());
}

// ------------------------------------------------------------------ component

class JsComponentTest : public JsHostTest {
protected:
    // The empty entry module gives Init() something to run. Components and eval() then work in the
    // same environment, the manager's.
    void SetUp() override {
        JsHostTest::SetUp();
        assets.module("app", "");
        PuertsManager::inst().Init();
    }
    // A component on an inactive object, so that it wakes up on `activate`.
    HotJsBehaviour& component(const std::string& module, std::vector<HotJsArg> args = {}) {
        auto go = eng::SceneObject::create("host");
        go->set_active(false);
        auto& js = go->add<HotJsBehaviour>();
        js.ModuleName = module;
        js.Args() = std::move(args);
        return js;
    }
    // require returns the cached module, so this reads the very log that the component's callbacks
    // wrote to.
    std::string trace(const std::string& module) { return eval("require('" + module + "').log.join(',')"); }
};

// init receives the component's script side, stores its callbacks there and keeps it in
// exports.face for use after the destruction. JsOnDestroy sets JsUpdate once more, which must not
// survive the clean-up.
const char* kPanel = R"(
var log = [];
exports.log = log;
exports.init = function (c) {
    exports.face = c;
    log.push('init ' + c.Get('target').name);
    c.JsStart = function () { log.push('start'); };
    c.JsOnEnable = function () { log.push('enable'); };
    c.JsOnDisable = function () { log.push('disable'); };
    c.JsUpdate = function () { log.push('update'); };
    c.JsOnDestroy = function () {
        log.push('destroy');
        c.JsUpdate = function () { log.push('late'); };
    };
};
)";

// Waking gives init and enable, the first frame start and update. Switching off and on adds
// disable and enable but no second start, and destruction adds disable and then destroy.
TEST_F(JsComponentTest, InitGetsArgumentsAndTheCallbacksFollowTheLifecycle) {
    assets.module("ui/panel", kPanel);
    auto a = eng::SceneObject::create("first");
    auto b = eng::SceneObject::create("second");
    HotJsBehaviour& js = component("ui/panel", {{"target", eng::Ref<eng::Object>(a.get())}, {"target", eng::Ref<eng::Object>(b.get())}});
    js.owner().set_active(true);
    EXPECT_EQ(js.Get("target"), b.get()) << "a later entry replaces an earlier one";
    step();
    js.owner().set_active(false);
    js.owner().set_active(true);
    eng::destroy_now(js.owner());
    // Destroyed objects stay readable until the frame ends.
    for (const Value* v : {&js.JsStart, &js.JsOnEnable, &js.JsOnDisable, &js.JsUpdate, &js.JsOnDestroy})
        EXPECT_TRUE(v->is_undefined()) << "nothing stays set, not even what JsOnDestroy set again";
    // Three more frames pass to show that no update is run for the destroyed component.
    step(3);
    EXPECT_EQ(trace("ui/panel"), "init second,enable,start,update,disable,enable,disable,destroy");
    // The script still holds the component's face, and setting a callback on it throws instead of
    // being ignored.
    EXPECT_EQ(eval("try { require('ui/panel').face.JsUpdate = function () {}; 'kept' } catch (e) { 'refused' }"),
              "refused");
    EXPECT_EQ(log->count(LogLevel::Error), 0);
}

TEST_F(JsComponentTest, ModuleWithoutInitLeavesTheComponentInert) {
    // Loads without trouble but exports no init, so no callback is ever set; the frames and the
    // switch-off must pass without an error.
    assets.module("plain", "exports.value = 1;");
    HotJsBehaviour& js = component("plain");
    js.owner().set_active(true);
    step(2);
    js.owner().set_active(false);
    EXPECT_TRUE(js.JsUpdate.is_undefined());
    EXPECT_TRUE(js.JsStart.is_undefined());
    EXPECT_EQ(log->count(LogLevel::Error), 0);
}

TEST_F(JsComponentTest, ModuleNamesAreValuesNeverCode) {
    // If the name were pasted into script text, each of these would close the call and set
    // globalThis.pwned. As a plain value it is only the name of a module that does not exist.
    const char* names[] = {
        "app'); globalThis.pwned = 1; ('app",
        "app') + (globalThis.pwned = 1) + ('",
        "\"); globalThis.pwned = 1; //",
    };
    for (const char* name : names) {
        log->clear();
        // The failure shows up in the log and does not leave set_active as an exception.
        component(name).owner().set_active(true);
        EXPECT_TRUE(log->has(LogLevel::Error, "Cannot find module")) << name;
    }
    EXPECT_EQ(eval("typeof globalThis.pwned"), "undefined");
}

TEST_F(JsComponentTest, BadUseOfTheFaceIsAnErrorOfTheModule) {
    struct Row {
        const char* init;
        const char* fragment;
    } rows[] = {
        {"c.Get('nobody');", "KeyNotFoundException: The given key 'nobody' was not present in the dictionary."},
        {"c.JsUpdate = 5;", "JsUpdate must be a function, null or undefined"},
        {"c.Extra = 1;", "TypeError: not extensible"},
    };
    int n = 0;
    for (const Row& r : rows) {
        // Each row needs its own name, bad0 to bad2, because a module already loaded would be
        // served from the cache with the earlier init.
        std::string module = "bad" + std::to_string(n++);
        // Strict mode matters for the last row: without it, adding a property to an object that is
        // not extensible is silently ignored and no TypeError arises.
        assets.module(module, std::string("'use strict'; exports.init = function (c) { ") + r.init + " };");
        log->clear();
        HotJsBehaviour& js = component(module);
        js.owner().set_active(true);
        EXPECT_TRUE(log->has(LogLevel::Error, r.fragment)) << r.init;
        EXPECT_TRUE(js.JsUpdate.is_undefined());
    }
}

TEST_F(JsComponentTest, DestroyedArgumentReadsAsNull) {
    assets.module("watch", "exports.init = function (c) { exports.seen = c.Get('target'); };");
    auto target = eng::SceneObject::create("target");
    HotJsBehaviour& js = component("watch", {{"target", eng::Ref<eng::Object>(target.get())}});
    // The target goes after it was given as an argument but before init runs. String() then tells
    // null apart from undefined.
    eng::destroy_now(*target);
    js.owner().set_active(true);
    EXPECT_EQ(eval("String(require('watch').seen)"), "null");
}

TEST_F(JsComponentTest, ACopyBindsAgainWithArgumentsInsideItsOwnTree) {
    assets.module("count", "exports.n = 0; exports.init = function (c) { exports.n++; };");
    // The original is never activated, so its init does not run and the final count of 1 belongs
    // to the copy alone.
    HotJsBehaviour& original = component("count");
    auto child = eng::SceneObject::create("child", &original.transform());
    original.Args() = {{"part", eng::Ref<eng::Object>(child.get())}};
    auto copy = eng::instantiate(original.owner());
    auto* js = copy->get<HotJsBehaviour>();
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(js->ModuleName, "count");
    copy->set_active(true);
    // The argument pointed to a child of the original, so the copy must point to its own child.
    // Keeping the old reference would tie the two trees together.
    EXPECT_EQ(js->Get("part"), &copy->transform().child(0).owner());
    EXPECT_EQ(eval("String(require('count').n)"), "1");
}

TEST_F(JsComponentTest, CallbacksOfADisposedEnvironmentDoNothing) {
    assets.module("ticker", "exports.init = function (c) { c.JsUpdate = function () {}; };");
    HotJsBehaviour& js = component("ticker");
    js.owner().set_active(true);
    step();
    // Only the environment goes; the component stays active and its update comes round in each of
    // the next five frames. It has to notice the dead handle rather than call it, since a call
    // would raise an error every time.
    eng::destroy_now(PuertsManager::inst().owner());
    step(5);
    EXPECT_FALSE(js.JsUpdate.alive());
    EXPECT_EQ(log->count(LogLevel::Error), 0) << "no error per frame";
}

}  // namespace
