#include "platform/ui/qt_printer.hpp"

#include <QFontDatabase>
#include <QFontInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/error.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {

// The bytes of a PDF document on their way to the chosen file, through the replace-writer: its
// file is made at the first byte and takes the chosen file's place only once every byte reached
// the disk. The PDF engine does not look at what its writes return, so a failed write is kept
// here and refuses the document at its end.
class QtPrinter::PdfFile final : public QIODevice {
 public:
  explicit PdfFile(std::string target) : target_(std::move(target)) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  ~PdfFile() override { writer_.Abandon(); }
  [[nodiscard]] bool Failed() const { return failed_ || writer_.Failed(); }
  // Puts the document in the chosen file's place; false (the chosen file as it was, nothing left
  // beside it) when a write failed.
  bool Commit() noexcept {
    if (Failed() || !writer_.IsOpen()) {
      writer_.Abandon();
      return false;
    }
    try {
      writer_.Commit();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  void Abandon() noexcept { writer_.Abandon(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (failed_) return -1;
    try {
      if (!writer_.IsOpen()) writer_.Open(target_);
      writer_.Write(std::string_view(data, static_cast<std::size_t>(len)));
    } catch (const std::exception&) {
      failed_ = true;
    }
    return Failed() ? -1 : len;
  }

 private:
  std::string target_;
  SafeFileWriter writer_;
  bool failed_ = false;
};

QtPrinter::QtPrinter() : device_(QPrinter::HighResolution) {
  device_.setFullPage(false);
  SelectFixedPitchFont();
}

QtPrinter::~QtPrinter() { KillDoc(); }

QtPrinter& TheQtPrinter() {
  static QtPrinter* p = new QtPrinter;  // lives to the end of the program
  return *p;
}

void QtPrinter::SetPdfOutput(const std::string& path) {
  if (path.empty()) {
    device_.setOutputFormat(QPrinter::NativeFormat);
    device_.setOutputFileName({});
  } else {
    device_.setOutputFormat(QPrinter::PdfFormat);
    device_.setOutputFileName(QString::fromStdString(path));
  }
}

bool QtPrinter::Available() const {
  return device_.outputFormat() == QPrinter::PdfFormat || !QPrinterInfo::availablePrinters().isEmpty();
}

bool QtPrinter::SelectFont(const std::string& name, double points) {
  if (!HasFont(name)) return false;
  QFont f(QString::fromStdString(name));
  f.setPointSizeF(points);
  font_ = f;
  if (painter_) painter_->setFont(font_);
  return true;
}

void QtPrinter::SelectFixedPitchFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(9);
  font_ = f;
  if (painter_) painter_->setFont(font_);
}

std::string QtPrinter::FontName() const { return QFontInfo(font_).family().toStdString(); }

void QtPrinter::SetOrientation(PageOrientation o) {
  device_.setPageOrientation(o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}
PageOrientation QtPrinter::Orientation() const {
  return device_.pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                       : PageOrientation::Portrait;
}

bool QtPrinter::HasFont(const std::string& name) {
  const QString family = QString::fromStdString(name);
  if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return true;
  // Only a font the system really has counts, not any substitute; but "Courier New" is present
  // when the font system gives its metric-compatible twin, so that printouts break their pages
  // at the same lines wherever they are printed.
  if (family.compare("Courier New", Qt::CaseInsensitive) != 0) return false;
  QFont f(family);
  f.setStyleHint(QFont::TypeWriter);
  return QFontInfo(f).family().compare("Liberation Mono", Qt::CaseInsensitive) == 0;
}

double QtPrinter::PageHeight() const { return device_.pageLayout().paintRect(QPageLayout::Millimeter).height() / 10.0; }
double QtPrinter::PageWidth() const { return device_.pageLayout().paintRect(QPageLayout::Millimeter).width() / 10.0; }
double QtPrinter::PaperHeight() const { return device_.pageLayout().fullRect(QPageLayout::Millimeter).height() / 10.0; }

void QtPrinter::SetOrigin(double x_cm, double y_cm) {
  origin_x_ = x_cm;
  origin_y_ = y_cm;
}

double QtPrinter::DotsPerCm() const { return device_.resolution() / 2.54; }

double QtPrinter::TextHeight(const std::string&) const {
  return QFontMetricsF(font_, const_cast<QPrinter*>(&device_)).height() / DotsPerCm();
}
double QtPrinter::TextWidth(const std::string& text) const {
  return QFontMetricsF(font_, const_cast<QPrinter*>(&device_)).horizontalAdvance(ToQt(text)) / DotsPerCm();
}

bool QtPrinter::Begin() {
  if (painter_) return true;
  if (failed_) return false;
  // Without a print plugin Qt prints to PDF even when no file was chosen: there is no printer then.
  if (device_.outputFormat() == QPrinter::PdfFormat && device_.outputFileName().isEmpty()) {
    failed_ = true;
    return false;
  }
  // A PDF document goes through its own writer, whose every write is checked: a cancelled or
  // failed print leaves the chosen file as it was.
  pdf_target_.clear();
  if (device_.outputFormat() == QPrinter::PdfFormat) {
    pdf_target_ = device_.outputFileName().toStdString();
    pdf_file_ = std::make_unique<PdfFile>(pdf_target_);
    pdf_writer_ = std::make_unique<QPdfWriter>(pdf_file_.get());
    pdf_writer_->setResolution(device_.resolution());
    pdf_writer_->setPageLayout(device_.pageLayout());
  }
  painter_ = std::make_unique<QPainter>();
  // The PDF header is written as the painter begins: a folder that takes no file fails here.
  if (!painter_->begin(pdf_writer_ ? static_cast<QPaintDevice*>(pdf_writer_.get()) : &device_) ||
      (pdf_file_ && pdf_file_->Failed())) {
    if (painter_->isActive()) painter_->end();
    Reset();
    failed_ = true;
    return false;
  }
  painter_->setFont(font_);
  page_ = 1;
  Trace("print to " + (pdf_target_.empty() ? std::string("the printer") : pdf_target_));
  return true;
}

void QtPrinter::SetDefaultTarget(Target t, const std::string& pdf_path) {
  default_target_ = t;
  default_pdf_ = pdf_path;
  UseDefaultTarget();
}

void QtPrinter::UseDefaultTarget() {
  if (default_target_ == Target::Pdf) {
    SetPdfOutput(default_pdf_);
  } else if (default_target_ == Target::None) {
    // A PDF target without a file name: the next document cannot begin.
    device_.setOutputFormat(QPrinter::PdfFormat);
    device_.setOutputFileName({});
  } else {
    SetPdfOutput("");
  }
}

void QtPrinter::SetTwipsOrigin(double left, double top) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  twips_left_ = left;
  twips_top_ = top;
}

QPointF QtPrinter::TwipPoint(double x, double y) const {
  const double dots = device_.resolution() / 1440.0;
  return {(x - twips_left_) * dots, (y - twips_top_) * dots};
}

QPen QtPrinter::TwipPen(DrawColour c, int width, DrawStyle style) const {
  QPen pen(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  pen.setWidthF(std::max(1, width) * device_.resolution() / 96.0);
  pen.setStyle(style == DrawStyle::Dash  ? Qt::DashLine
               : style == DrawStyle::Dot ? Qt::DotLine
               : style == DrawStyle::DashDot ? Qt::DashDotLine
                                             : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

void QtPrinter::DrawLine(double x1, double y1, double x2, double y2, DrawColour c, int width, DrawStyle style) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  painter_->setPen(TwipPen(c, width, style));
  painter_->drawLine(TwipPoint(x1, y1), TwipPoint(x2, y2));
}

void QtPrinter::DrawBox(double x1, double y1, double x2, double y2, DrawColour c, int width) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  painter_->setPen(TwipPen(c, width, DrawStyle::Solid));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(QRectF(TwipPoint(x1, y1), TwipPoint(x2, y2)).normalized());
}

void QtPrinter::DrawCircle(double x, double y, double radius, DrawColour c, int width) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  painter_->setPen(TwipPen(c, width, DrawStyle::Solid));
  painter_->setBrush(Qt::NoBrush);
  const double r = radius * device_.resolution() / 1440.0;
  painter_->drawEllipse(TwipPoint(x, y), r, r);
}

void QtPrinter::DrawPoint(double x, double y, DrawColour c) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  const double half = device_.resolution() / 192.0;
  painter_->fillRect(QRectF(TwipPoint(x, y) - QPointF(half, half), QSizeF(2 * half, 2 * half)),
                     QColor(RedOf(c), GreenOf(c), BlueOf(c)));
}

void QtPrinter::PrintTextAt(double x, double y, const std::string& text, DrawColour c) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  const QFontMetricsF m(font_, &device_);
  painter_->setPen(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  const QPointF at = TwipPoint(x, y);
  painter_->drawText(QPointF(at.x(), at.y() + m.ascent()), ToQt(text));
}

double QtPrinter::TextWidthTwips(const std::string& text) const {
  return QFontMetricsF(font_, const_cast<QPrinter*>(&device_)).horizontalAdvance(ToQt(text)) * 1440.0 /
         device_.resolution();
}
double QtPrinter::TextHeightTwips() const {
  return QFontMetricsF(font_, const_cast<QPrinter*>(&device_)).height() * 1440.0 / device_.resolution();
}

void QtPrinter::PrintLine(const std::string& text) {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  const double h = TextHeight(text);
  const double bottom = origin_y_ + PageHeight();
  const double dots = DotsPerCm();
  const QFontMetricsF m(font_, &device_);
  auto put_line = [&](const std::string& line) {
    if (y_ + h > bottom + 1e-9 && y_ > origin_y_) NewPage();
    painter_->drawText(QPointF((x_ - origin_x_) * dots, (y_ - origin_y_) * dots + m.ascent()), ToQt(line));
    y_ += h;
    x_ = 0;
  };
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      put_line(line);
      line.clear();
    } else {
      line.push_back(text[i]);
    }
  }
  put_line(line);
}

void QtPrinter::NewPage() {
  if (!Begin()) throw RuntimeError(482, "Printer error");
  if (pdf_writer_) pdf_writer_->newPage();
  else device_.newPage();
  ++page_;
  y_ = origin_y_;
}

void QtPrinter::Reset() {
  painter_.reset();
  pdf_writer_.reset();
  if (pdf_file_) pdf_file_->Abandon();
  pdf_file_.reset();
  pdf_target_.clear();
  twips_left_ = twips_top_ = 0;
  origin_x_ = origin_y_ = 0;
  x_ = y_ = 0;
  failed_ = false;
}

void QtPrinter::EndDoc() {
  bool written = true;
  if (painter_) {
    written = painter_->end();
    if (pdf_file_) written = written ? pdf_file_->Commit() : false;
    if (written) Trace("printed " + std::to_string(page_) + " page(s)");
    else Trace("could not write " + (pdf_target_.empty() ? std::string("to the printer") : pdf_target_));
  }
  Reset();
  page_ = 1;
  if (!written) throw RuntimeError(482, "Printer error");
}

void QtPrinter::KillDoc() {
  if (painter_) {
    if (!pdf_writer_) device_.abort();
    painter_->end();
    // The PDF engine cannot abort: the part of the document it wrote is dropped instead (Reset).
  }
  Reset();
  page_ = 1;
}

}  // namespace velmo::ui
