// The option menu keeps entries and separators, pops up where the kit says,
// shows the current entry checked, and ends on a choice, a press outside or
// the end of input, putting back the pixels below.
#include <gtest/gtest.h>

#include "platform/gui/COptionMenu.h"
#include "platform/gui/PopupMenu.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using gui::MouseState;
using testing_gui::HeadlessFrameTest;
using testing_gui::RecordingListener;

// The separator takes up an index like any other entry, so "Hold 1 sec" is 2 and "Hold infinite"
// is 4.
const std::vector<std::string> kEntries = {"Reset", "-", "Hold 1 sec", "Hold 6 sec",
                                           "Hold infinite"};

class OptionMenuTest : public HeadlessFrameTest {
protected:
    // A menu at (40, 32) popped up while the right button is down at
    // (40, 30); the states after follow one per pump.
    int open(const std::vector<MouseState>& after, int current = 3) {
        menu = new COptionMenu(CRect(40, 32, 40, 32), &listener, 0, nullptr, nullptr, kCheckStyle);
        for (const auto& e : kEntries) menu->addEntry(e.c_str());
        menu->setCurrent(current);
        attach(menu);
        frame->idle();
        // Taken after the first full drawing and before the popup opens, so tests can check that
        // closing the popup restores these pixels.
        before = window->shown();
        std::vector<MouseState> script{{CPoint(40, 30), kRButton}};
        script.insert(script.end(), after.begin(), after.end());
        window->play(script);
        window->setPumpObserver([this](gui::HeadlessWindow& w) {
            // Only the first pump is kept; a width of zero means that nothing has been captured
            // yet.
            if (seen.width() == 0) seen = w.shown();
        });
        // Runs the popup until it is dismissed, so the script and the observer must both be in
        // place before this call.
        menu->takeFocus();
        // The observer captures this fixture, so it is taken off as soon as the popup is done.
        window->setPumpObserver(nullptr);
        // The chosen index, or 0 after a dismissal. As 0 is also the index of "Reset", tests tell
        // the two apart by what the listener recorded.
        return static_cast<int>(menu->getValue());
    }
    // Lays out a second popup from the same entries, position and bounds as the one that open
    // shows, and takes the middle of the entry's rectangle. If the position in open changes, it
    // has to change here too, or the scripted clicks will miss.
    CPoint entryCentre(int i) const {
        const CRect r = PopupMenu(kEntries, 3, CPoint(40, 32), CRect(0, 0, 316, 146)).entryRect(i);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    RecordingListener listener;
    COptionMenu* menu = nullptr;
    PixelBuffer before;
    PixelBuffer seen;  // the window at the first pump, popup open
};

TEST_F(OptionMenuTest, EntriesSeparatorsAndCurrent) {
    COptionMenu m(CRect(), nullptr, 0);
    for (const auto& e : kEntries) m.addEntry(e.c_str());
    EXPECT_EQ(m.getNbEntries(), 5);
    EXPECT_STREQ(m.getEntry(1), "-");
    // Index 5 is one past the last entry and gives null rather than the last text.
    EXPECT_EQ(m.getEntry(5), nullptr);
    EXPECT_TRUE(m.setCurrent(4));
    EXPECT_FALSE(m.setCurrent(5));
    EXPECT_FALSE(m.setCurrent(-1));
    EXPECT_EQ(m.getCurrent(), 4);
    EXPECT_EQ(m.getValue(), 0.0f);  // choosing a current entry is not choosing a value
}

TEST_F(OptionMenuTest, PopupOpensBelowTheMenuRectangleAndSeparatorsCannotBeHit) {
    const PopupMenu p(kEntries, 3, CPoint(40, 32), CRect(0, 0, 316, 146));
    EXPECT_EQ(p.bounds().left, 40);
    EXPECT_EQ(p.bounds().top, 32);
    const CRect separator = p.entryRect(1);
    EXPECT_EQ(separator.height(), PopupMenu::kSeparatorHeight);
    EXPECT_EQ(p.entryAt(CPoint(60, (separator.top + separator.bottom) / 2)), -1);
    // An entry's top edge belongs to that entry, not to the separator above it.
    EXPECT_EQ(p.entryAt(CPoint(60, p.entryRect(2).top)), 2);
    EXPECT_EQ(p.entryAt(CPoint(10, 10)), -1);
    // Near the right edge the popup opens to the left of the pointer, inside.
    const PopupMenu right(kEntries, 3, CPoint(300, 32), CRect(0, 0, 316, 146));
    EXPECT_LE(right.bounds().right, 316);
    // The popup is flipped so that its right edge meets the requested x of 300, not merely pushed
    // back to the window's edge at 316.
    EXPECT_EQ(right.bounds().right, 300);
}

TEST_F(OptionMenuTest, HoldingTheButtonAndReleasingOverAnEntryChoosesIt) {
    const CPoint at = entryCentre(2);
    // The button that opened the menu is still down when the pointer reaches the entry, so its
    // release makes the choice without a second click.
    EXPECT_EQ(open({{at, kRButton}, {at, 0}}), 2);
    EXPECT_EQ(menu->getCurrent(), 2);
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);  // pixels put back
}

TEST_F(OptionMenuTest, ReleasingAtOnceThenClickingAnEntryChoosesIt) {
    const CPoint at = entryCentre(4);
    // The first release, at (40, 30), is above the popup's top edge at 32 and so over no entry.
    // The popup stays open for a separate click.
    EXPECT_EQ(open({{CPoint(40, 30), 0}, {at, 0}, {at, kLButton}, {at, 0}}), 4);
}

TEST_F(OptionMenuTest, ReleasingOverASeparatorKeepsThePopupOpen) {
    const CPoint separator = entryCentre(1), reset = entryCentre(0);
    EXPECT_EQ(open({{separator, kRButton}, {separator, 0}, {reset, kLButton}, {reset, 0}}), 0);
    // A dismissal would also return 0, so the listener's single record is what proves the choice.
    EXPECT_EQ(listener.values.size(), 1u);  // "Reset" was chosen
    EXPECT_EQ(menu->getCurrent(), 0);
}

TEST_F(OptionMenuTest, PressOutsideOrEndOfInputDismissesAndKeepsValueZero) {
    // (250, 120) lies outside the popup, and the press alone closes it; no release follows in the
    // script.
    EXPECT_EQ(open({{CPoint(40, 30), 0}, {CPoint(250, 120), kLButton}}), 0);
    EXPECT_EQ(menu->getCurrent(), 3);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);
}

TEST_F(OptionMenuTest, PopupIsAWindowOfItsOwnOverTheFramesPicture) {
    // Stays at -1 if the observer never runs, which the check for one popup would then catch.
    int popupsWhileOpen = -1;
    PixelBuffer frameWhileOpen;
    // The lambda returns by value, so this is a copy that later drawing cannot change. It is taken
    // before the menu is attached.
    const PixelBuffer framePicture = [&] {
        frame->idle();
        return frame->getScreen();
    }();
    window->setPumpObserver([&](gui::HeadlessWindow& w) {
        popupsWhileOpen = w.popupCount();
        frameWhileOpen = frame->getScreen();
    });
    // The menu is built here and not through open, because open would replace this test's observer
    // with its own.
    auto* m = new COptionMenu(CRect(40, 32, 40, 32), &listener, 0, nullptr, nullptr, kCheckStyle);
    for (const auto& e : kEntries) m->addEntry(e.c_str());
    attach(m);
    window->play({{CPoint(40, 30), kRButton}, {CPoint(40, 30), 0}});
    m->takeFocus();
    window->setPumpObserver(nullptr);
    EXPECT_EQ(popupsWhileOpen, 1);
    EXPECT_EQ(testing_gui::differences(frameWhileOpen, framePicture), 0);
    EXPECT_EQ(window->popupCount(), 0);
}

TEST_F(OptionMenuTest, WithoutPopupWindowsThePopupIsDrawnIntoTheWindowAndTakenOutAgain) {
    // With popup windows refused, the menu has to draw over the frame's own window and restore it
    // afterwards.
    window->allowPopups(false);
    const CPoint at = entryCentre(2);
    EXPECT_EQ(open({{at, kRButton}, {at, 0}}), 2);
    EXPECT_NE(testing_gui::differences(seen, before), 0);  // the popup showed
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);
    // The frame's own picture is checked as well as the window, since a popup left in either one
    // could come back with a later redraw.
    EXPECT_EQ(testing_gui::differences(frame->getScreen(), before), 0);
}

TEST_F(OptionMenuTest, EndOfInputDismisses) {
    EXPECT_EQ(open({{CPoint(40, 30), 0}}), 0);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(OptionMenuTest, CurrentEntryCarriesTheCheckMarkWhileOpen) {
    // The return value is not needed; the call is made for the picture it leaves in seen.
    open({{CPoint(40, 30), 0}});
    const PopupMenu p(kEntries, 3, CPoint(40, 32), CRect(0, 0, 316, 146));
    // Counts pixels whose blue byte is below 128 in the entry's check column, leaving out the
    // column's last two pixels so that the start of the text is not counted.
    auto darkInCheckColumn = [&](int entry) {
        const CRect r = p.entryRect(entry);
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.left + PopupMenu::kCheckColumn - 2; ++x) {
                dark += (seen.at(x, y) & 0xFF) < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(darkInCheckColumn(3), 3);
    // Entry 1 is left out because it is the separator and has no text row to compare.
    for (int entry : {0, 2, 4}) EXPECT_EQ(darkInCheckColumn(entry), 0) << entry;
}

}  // namespace
