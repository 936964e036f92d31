#include "shell/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

// The page is built into a static library, whose resources must be named to be kept.
static void InitHelpResources() {
  Q_INIT_RESOURCE(pellora);
}

namespace pellora {

const char* CHelpWindow::kPageUrl = "qrc:/help/pellora.html";

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
  InitHelpResources();
  setWindowTitle(QStringLiteral("Pellora Help"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setOpenExternalLinks(false);
  m_browser->setSource(QUrl(QString::fromLatin1(kPageUrl)));
  resize(720, 640);
}

}  // namespace pellora
