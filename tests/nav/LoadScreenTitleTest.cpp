// The load screen's title names where the load goes.
#include "tests/nav/NavTestSupport.h"

#include "engine/ui/Label.h"
#include "ui/WidgetLoadScene.h"

#include <string>

using namespace navtest;

namespace {
class LoadScreenTitle : public LayerFixture {};
} // namespace

// The tutorial (career mission 15, as a new player starts it) carries its own
// name, not the operation's "Career".
TEST_F(LoadScreenTitle, CareerLoadsNameTheirMissionOthersTheirOperation) {
    ScopedLang en;
    BuildLayer();
    ASSERT_GT(CommonDB::CareerMissions.size(), 15u);
    ASSERT_GT(CommonDB::Operations.size(), 4u);
    const std::string tutorial = CommonDB::CareerMissions[15].Name;
    ASSERT_FALSE(tutorial.empty());
    ASSERT_NE(tutorial, CommonDB::Operations[0].Name);
    struct Case {
        const char* data;
        std::string title;
    };
    const Case cases[] = {
        {"0#15#0", tutorial},
        {"0#2#0", CommonDB::CareerMissions[2].Name},
        {"0#99#0", CommonDB::Operations[0].Name}, // no such mission: the operation still names it
        {"1#3", CommonDB::Operations[1].Name},
        {"4#15", CommonDB::Operations[4].Name},
    };
    WidgetLoadScene* load = nav->LoadMissionScreen.Get();
    for (const Case& c : cases) {
        load->SetData(c.data);
        EXPECT_EQ(load->lblDestination->text, c.title) << c.data;
    }
}
