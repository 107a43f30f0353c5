#include "app/about_dialog.h"

#include <QLabel>

#include "app/author_links.h"
#include "controls/group_frame.h"
#include "controls/link_label.h"
#include "controls/outline_hover_button.h"
#include "platform/qt/dialog_units.h"
#include "res/resources.h"

namespace tintra {
namespace {

using platform::DialogUnits;
using platform::PlaceChild;
using platform::PlaceStaticText;

constexpr int kHoverLighten = 30;

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

CLinkLabel* CreateLink(QWidget* parent, const DialogUnits& units, const QString& text,
                       const char* name, int x, int y, int w, int h) {
  auto* link = new CLinkLabel(text, parent);
  link->setObjectName(Text(name));
  link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceChild(link, units, x, y, w, h);
  // Takes its text as url for now, makes its fonts from the dialog font and fits to its text.
  link->Attach();
  return link;
}

void CreateIcon(QWidget* parent, const DialogUnits& units, int x, int y) {
  // The icon keeps its own size, whatever the template's box says.
  const QPixmap picture = res::IconResource(res::kAppIcon);
  auto* icon = new QLabel(parent);
  icon->setObjectName(QStringLiteral("appIcon"));
  icon->setPixmap(picture);
  icon->setGeometry(
      QRect(QPoint(units.X(x), units.Y(y)), picture.deviceIndependentSize().toSize()));
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("关于 Tintra代码着色器..."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::DialogFont());
  CreateControls();
  SetUpControls();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::CreateControls() {
  const DialogUnits units(font());
  platform::SizeDialog(this, units, 235, 88);

  // Made first so that it lies below the texts it frames.
  auto* frame = new CGroupFrame(this);
  PlaceChild(frame, units, 76, 38, 152, 43);

  m_btnOk = new COutlineHoverButton(Text("确定(&O)"), this, CHoverButton::Style::DefaultPushButton);
  m_btnOk->setObjectName(QStringLiteral("okButton"));
  PlaceChild(m_btnOk, units, 158, 7, 70, 25);
  connect(m_btnOk, &QAbstractButton::clicked, this, &QDialog::accept);

  m_linkSite = CreateLink(this, units, AuthorSiteTitle(), "siteLink", 7, 51, 57, 8);
  m_linkMail = CreateLink(this, units, AuthorMailAddress(), "mailLink", 7, 63, 61, 8);

  CreateIcon(this, units, 11, 11);
  PlaceStaticText(this, units, Text("Tintra代码着色器 v" TINTRA_VERSION), 40, 10, 100, 8);
  PlaceStaticText(this, units, Text("为网页和论坛上的代码着色"), 40, 25, 100, 8);
  PlaceStaticText(this, units, Text("感谢所有试用和提建议的朋友"), 99, 51, 109, 8);
  PlaceStaticText(this, units, Text("欢迎来信报告错误或交流心得"), 92, 65, 121, 8);
}

void CAboutDlg::SetUpControls() {
  m_linkMail->SetUrl(AuthorMailUrl());
  m_linkMail->SetUnderlineMode(UnderlineMode::UnderlineAlways);
  m_linkSite->SetUrl(AuthorSiteUrl());
  m_linkSite->SetUnderlineMode(UnderlineMode::UnderlineAlways);

  m_btnOk->SetTooltipText(Text("看完啦！"), true);
  m_btnOk->SetIcons(res::kOkIcon, 0);
  m_btnOk->OffsetColor(ButtonColor::HoverBackground, kHoverLighten, true);
  m_btnOk->SetRounded(true, true);
}

}  // namespace tintra
