#pragma once
// The shared auto-size tip box's template: title and description 20 units
// high per em (narrow characters 10 wide, lines 24 high).
namespace testing_support {

inline constexpr const char* kAutoSizeTipBoxTemplate =
    R"({"format":"zr.template/1","root":{"id":"root","name":"AutoSizeTipBox","components":[)"
    R"({"type":"LayoutRect"},{"type":"Button"},)"
    R"({"type":"HotBehaviourRef","hotBehaviourName":"AutoSizeTipBoxCtrl","_referencesObject":{)"
    R"("SelectUI":{"ref":"root"},"BGRect":{"ref":"bg"},"AngleRect":{"ref":"angle"},"Title":{"ref":"title"},)"
    R"("DescRect":{"ref":"desc"},"Desc":{"ref":"desc"}}}],"children":[)"
    R"({"id":"bg","name":"BG","components":[{"type":"LayoutRect"},{"type":"Image"}]},)"
    R"({"id":"angle","name":"Angle","components":[{"type":"LayoutRect"}]},)"
    R"({"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text","font_size":20,"wrap":false}]},)"
    R"({"id":"desc","name":"Desc","components":[{"type":"LayoutRect"},{"type":"Text","font_size":20}]}]}})";

}  // namespace testing_support
