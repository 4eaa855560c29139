// The match search popup on the real menu layer: what it asks of the channel
// for the data it is opened with, its planes, its connecting look, Cancel and
// the time-out.
#include "tests/nav/NavTestSupport.h"

#include "engine/ui/Sprite.h"
#include "ui/WidgetOnlineSearch.h"

#include <string>
#include <vector>

using namespace navtest;

namespace {

class OnlineSearch : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        WidgetOnlineSearch::Links::StartSearch = [this](int op) { searches.push_back(op); };
        WidgetOnlineSearch::Links::CancelSearch = [this] { ++cancels; };
        BuildLayer();
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
    }
    void TearDown() override {
        WidgetOnlineSearch::Links::StartSearch = nullptr;
        WidgetOnlineSearch::Links::CancelSearch = nullptr;
        LayerFixture::TearDown();
    }
    WidgetOnlineSearch* popup() { return GUIManager::Popup<WidgetOnlineSearch>(); }
    bool shown() { return popup()->gameObject()->activeSelf(); }
    int litPlane() {
        int lit = -1;
        for (size_t i = 0; i < popup()->Planes.size(); ++i)
            if (popup()->Planes[i]->color == popup()->colActive) lit = static_cast<int>(i);
        return lit;
    }

    std::vector<int> searches;
    int cancels = 0;
};

TEST_F(OnlineSearch, OpensAMatchSearchForTheOperationItIsGiven) {
    // The operations popup and "play again" hand over the operation number.
    const struct {
        const char* data;
        int operation;
    } cases[] = {{"2", 2}, {"3", 3}, {"4", 4}, {"0", 2}, {"x", 2}, {"", 2}};
    for (const auto& c : cases) {
        searches.clear();
        GUIManager::ShowPopupMessage(POPUP::OnlineSearch, c.data);
        Settle();
        ASSERT_TRUE(shown()) << c.data;
        EXPECT_EQ(searches, std::vector<int>{c.operation}) << c.data;
        EXPECT_EQ(popup()->Operation(), c.operation) << c.data;
        popup()->btnCancel_Clicked();
        Settle();
        EXPECT_FALSE(shown()) << c.data;
    }
    EXPECT_EQ(cancels, 6);
}

TEST_F(OnlineSearch, PlanesLightOneASecondAndAFormedMatchShowsTheConnectingLook) {
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, "2");
    StepSeconds(0.5);
    const int first = litPlane();
    ASSERT_GE(first, 0);
    StepSeconds(1.0);
    EXPECT_EQ(litPlane(), (first + 1) % static_cast<int>(popup()->Planes.size()));
    EXPECT_FALSE(popup()->objConnecting->activeSelf());
    EXPECT_TRUE(popup()->objWaiting->activeSelf());
    WidgetOnlineSearch::SetConnecting(true);
    EXPECT_TRUE(popup()->objConnecting->activeSelf());
    EXPECT_FALSE(popup()->objWaiting->activeSelf());
    // A formed match is on its way in: the search's time-out no longer closes it.
    StepSeconds(popup()->SearchTimeout + 2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(cancels, 0);
}

TEST_F(OnlineSearch, ASearchThatFindsNothingGivesUpAndClosesTheLink) {
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, "3");
    StepSeconds(popup()->SearchTimeout - 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(cancels, 0);
    StepSeconds(2.5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(cancels, 1);
    // Opened again, it searches again with a fresh time.
    GUIManager::ShowPopupMessage(POPUP::OnlineSearch, "3");
    StepSeconds(popup()->SearchTimeout - 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(searches, (std::vector<int>{3, 3}));
}

} // namespace
