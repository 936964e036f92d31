#include "shell/search_session.h"

#include "panes/list_wnd.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

// The progress line and the hit batches follow at most 30 times a second.
constexpr int kTickMs = 33;

}  // namespace

SearchSession::SearchSession(SearchCriteria criteria, const SearchSwitches& switches,
                             CListBox* results, QObject* parent)
    : QObject(parent),
      m_engine(std::make_unique<SearchEngine>(std::move(criteria), switches)),
      m_results(results) {
  m_ticker.setInterval(kTickMs);
  connect(&m_ticker, &QTimer::timeout, this, &SearchSession::ShowProgress);
  m_batch.setSingleShot(true);
  connect(&m_batch, &QTimer::timeout, this, &SearchSession::DrainHits);
}

SearchSession::~SearchSession() {
  // The workers go before the object their queued calls would reach.
  m_engine.reset();
}

void SearchSession::Run() {
  m_ticker.start();
  m_engine->Start(this);
  // An engine that refused its pattern is finished without a word to us.
  if (!m_bFinished && !m_engine->IsFinished()) m_loop.exec();
  // The application's quit ends every event loop; the search ends with it.
  if (!m_bFinished) {
    m_engine->Cancel();
    Finish();
  }
  m_ticker.stop();
  m_batch.stop();
}

void SearchSession::Cancel() {
  m_engine->Cancel();
}

bool SearchSession::LastRootListed() const {
  return m_engine->LastRootListed();
}

int SearchSession::RootError(std::size_t index) const {
  return m_engine->RootError(index);
}

void SearchSession::OnHitsReady() {
  QMetaObject::invokeMethod(this, &SearchSession::HitsReady, Qt::QueuedConnection);
}

void SearchSession::HitsReady() {
  // A trickle shows at once; a flood is taken one batch per tick, so the
  // sorted list is merged a few times a second, not once per hit.
  const qint64 since = m_sinceDrain.isValid() ? m_sinceDrain.elapsed() : kTickMs;
  if (since >= kTickMs) {
    DrainHits();
  } else if (!m_batch.isActive()) {
    m_batch.start(static_cast<int>(kTickMs - since));
  }
}

void SearchSession::OnSearchFinished() {
  QMetaObject::invokeMethod(this, &SearchSession::Finish, Qt::QueuedConnection);
}

void SearchSession::DrainHits() {
  m_batch.stop();
  m_sinceDrain.start();
  std::vector<std::string> hits = m_engine->TakeHits();
  if (!hits.empty()) m_results->AddStrings(std::move(hits));
}

void SearchSession::ShowProgress() {
  QString status = PathText(m_engine->Progress());
  if (!status.isEmpty() && status != m_status) {
    m_status = status;
    Q_EMIT StatusChanged(m_status);
  }
}

void SearchSession::Finish() {
  if (m_bFinished) return;
  m_bFinished = true;
  m_engine->Wait();
  DrainHits();
  m_notSearched = m_engine->TakeNotSearched();
  m_loop.quit();
}

}  // namespace pellora
