// The text-box helpers of the windowing layer: a box that selects its text while it has the focus.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

class FocusForm final : public Form {
 public:
  static constexpr const char* kName = "FocusForm";
  FocusForm() : Form(kName, "Focus", 4000, 2000) {
    Text1.Move(120, 120, 1200, 315);
    Text2.Move(120, 600, 1200, 315);
    Text1.SetText("12345");
    SelectOnFocus(Text1);
  }
  TextBox Text1{*this, "Text1"};
  TextBox Text2{*this, "Text2"};
};
VELMO_REGISTER_FORM(FocusForm);

using ControlsTest = testing::UiTest;

// A typed value replaces the one shown: the box selects its whole text when it gets the focus and
// drops the selection when it loses it.
TEST_F(ControlsTest, SelectOnFocusSelectsTheTextWhileTheBoxHasTheFocus) {
  FocusForm& f = The<FocusForm>();
  f.Show();
  f.Text1.SetFocus();
  EXPECT_EQ(f.Text1.SelLength(), 5);
  f.Text2.SetFocus();
  EXPECT_EQ(f.Text1.SelLength(), 0);
  f.Text1.SetFocus();
  EXPECT_EQ(f.Text1.SelLength(), 5);
  f.Text1.TypeKey('7');
  EXPECT_EQ(f.Text1.Text(), "7");
  f.Unload();
}

}  // namespace
}  // namespace velmo::ui
