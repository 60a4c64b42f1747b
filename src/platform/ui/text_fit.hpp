#pragma once
// Whether every text of a form shows whole: captions of labels, buttons, check boxes, option
// buttons, frames, panels and tabs, the text of single-line boxes, the entries of combo boxes (each
// as the box shows it once chosen) and of list boxes, the cells of grids and the lines of multi-line boxes (which may instead scroll
// sideways or wrap). Each text is measured with the font metrics of its widget against the inner
// width its control gives it (in logical pixels, as the style lays the control out).
// Three more faults count as cut texts: a label or box that the program left enabled drawn in
// the disabled colours (its container is disabled), a picture larger than the inside of its
// button or picture box, and a control that the window's client area shows only in part.
//
// FitTexts grows what is too narrow, keeping the form's layout: a control grows to the right
// (a right-aligned label to the left), the controls to its right in the same row move along, and
// a frame or panel that holds it, and the form itself, grow to keep holding it.
#include <string>
#include <vector>

namespace velmo::ui {

class Form;
class Control;

struct CutText {
  std::string control;  // "Form9.Check1(0)"; "Form10.Grid1[3,1]" for a grid cell
  std::string text;
  int needed = 0;  // pixels the text needs
  int room = 0;    // pixels the control gives it
  // Set for a fault other than a text too wide: what is wrong, as the description says it.
  std::string fault;
};

// Every text of the form's shown controls that its control cuts.
[[nodiscard]] std::vector<CutText> FindCutTexts(const Form& form);
// One line per cut text: `Form9.Check1: "Compute ..." needs 212 px, has 180 px`.
[[nodiscard]] std::string DescribeCutTexts(const std::vector<CutText>& cuts);
// Grows the controls (and their containers) whose caption is wider than they are.
void FitTexts(Form& form);
// Grows the window so that its client area holds each control it shows in part, with the margin
// the control keeps from the nearer of the left and top edges (a control placed wholly outside
// stays out of sight).
void HoldControls(Form& form);
// The same for one control whose caption or font changed while its form is shown.
void FitText(Control& control);
// Widens a control by `pixels` the same way: its row moves along, its containers grow.
void WidenControl(Control& control, int pixels);
// Widens a control as far as its widest cut text needs (a list to its widest entry).
void WidenToTexts(Control& control);

}  // namespace velmo::ui
