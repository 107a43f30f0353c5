// The About dialog: the program's name and version, a line on what it does, and two links to
// its author (the web site and a mail), with a thank-you beside them.
//
// A fresh dialog is made for every opening, so the links' visited colour lasts one opening.
// Enter (OK is the default button), Escape and the close box end it.
#pragma once

#include <QDialog>

namespace tintra {

class CLinkLabel;
class COutlineHoverButton;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

 private:
  void CreateControls();
  void SetUpControls();

  COutlineHoverButton* m_btnOk = nullptr;
  CLinkLabel* m_linkSite = nullptr;
  CLinkLabel* m_linkMail = nullptr;
};

}  // namespace tintra
