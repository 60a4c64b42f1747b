#pragma once
// The gap and segregating-site settings dialog of the Data menu (codes 101 to 103); its layout
// and its OK are Qt-free (dialogs/gap_settings.hpp).
#include <cstdint>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Form17 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form17";
  Form17();
  void Load() override;

  ui::Frame Frame1{*this, "Frame1"};
  ui::OptionButton SSOption1{Frame1, "SSOption1"};
  ui::OptionButton SSOption2{Frame1, "SSOption2"};
  ui::Panel Panel3D1{Frame1, "Panel3D1"};
  ui::Panel Panel3d2{Frame1, "Panel3d2"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  std::int16_t mode_at_load_ = 1;
};

}  // namespace velmo
