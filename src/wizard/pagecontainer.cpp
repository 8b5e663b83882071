/*
 * Keeps a tab bar and a stack of pages in step. Clicks, arrow keys, the wheel and
 * setCurrentIndex() go through requestIndex(), which asks the installed handler before it moves
 * the bar. The bar's currentChanged then builds the page if needed, shows it in the stack and is
 * passed on. The bar, the stack and m_builds share one index per page, so adding a page has to
 * extend all three.
 */
#include "pagecontainer.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWheelEvent>

namespace quenlo {

GuardedTabBar::GuardedTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
}

bool GuardedTabBar::requestIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    // With no handler set, any index in range is allowed.
    if (m_request && !m_request(index))
        return false;
    setCurrentIndex(index);
    return true;
}

void GuardedTabBar::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called here or on release, because it would switch the tab without
    // asking.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && index != currentIndex())
        requestIndex(index);
}

void GuardedTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void GuardedTabBar::keyPressEvent(QKeyEvent *event)
{
    const int n = count();
    if (n == 0) {
        QTabBar::keyPressEvent(event);
        return;
    }
    int index = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Adding n - 1 instead of subtracting 1 keeps the value from going negative: with 5 tabs,
        // Left from 0 gives (0 + 5 - 1) % 5 = 4, and Right from 4 gives 0.
        index = (currentIndex() + n - 1) % n;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        index = (currentIndex() + 1) % n;
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
    requestIndex(index);
}

#if QT_CONFIG(wheelevent)
void GuardedTabBar::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const int n = count();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (n == 0 || delta == 0)
        return;
    // Unlike the keys, the wheel does not wrap: scrolling up on tab 0 gives -1, which is dropped
    // below.
    const int index = delta > 0 ? currentIndex() - 1 : currentIndex() + 1;
    if (index >= 0 && index < n)
        requestIndex(index);
}
#endif

PageContainer::PageContainer(QWidget *parent)
    : QWidget(parent)
    , m_bar(new GuardedTabBar(this))
    , m_frame(new QFrame(this))
    , m_stack(new QStackedWidget(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_bar->move(2, 2);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // Building comes before the stack switches, so the placeholder is not shown and listeners
        // find the real page.
        page(index);
        m_stack->setCurrentIndex(index);
        emit currentChanged(index);
    });
}

void PageContainer::addPage(QWidget *page, const QString &caption)
{
    m_stack->addWidget(page);
    // An empty function marks the page as already built.
    m_builds.emplace_back();
    addTab(caption);
}

void PageContainer::addPage(std::function<QWidget *()> build, const QString &caption)
{
    m_stack->addWidget(new QWidget);
    m_builds.push_back(std::move(build));
    // This comes last because the bar makes its first tab current and emits currentChanged at
    // once, and that handler reads the stack and m_builds. The first page is therefore built right
    // here, without a request.
    addTab(caption);
}

void PageContainer::addTab(const QString &caption)
{
    m_bar->addTab(caption);
    m_bar->resize(m_bar->sizeHint());
    const int barBottom = m_bar->geometry().bottom() + 1;
    // bottom() is top + height - 1, hence the + 1 above. The frame starts at 22 at the lowest; a
    // taller bar overlaps it and is raised over it. Sizes are worked out only here, so the
    // container needs its size before pages are added.
    m_frame->setGeometry(0, std::min(barBottom, 22), width(), height() - std::min(barBottom, 22));
    m_stack->setGeometry(4, 24, width() - 8, height() - 28);
    m_bar->raise();
}

int PageContainer::currentIndex() const
{
    return m_bar->currentIndex();
}
int PageContainer::count() const
{
    return m_bar->count();
}
QWidget *PageContainer::page(int index)
{
    if (!isBuilt(index)) {
        // isBuilt() stays false until the builder returns, so a builder must not ask for its own
        // page.
        QWidget *built = m_builds[size_t(index)]();
        m_builds[size_t(index)] = nullptr;
        QWidget *placeholder = m_stack->widget(index);
        // Inserting pushes the placeholder to index + 1, and removing it restores the later
        // indexes. removeWidget() does not delete, so that is done by hand.
        m_stack->insertWidget(index, built);
        m_stack->removeWidget(placeholder);
        delete placeholder;
        emit pageBuilt(index);
    }
    return m_stack->widget(index);
}

bool PageContainer::isBuilt(int index) const
{
    // An index out of range counts as built, which keeps page(-1) away from m_builds and lets it
    // return the stack's null.
    return index < 0 || size_t(index) >= m_builds.size() || !m_builds[size_t(index)];
}
bool PageContainer::setCurrentIndex(int index)
{
    return m_bar->requestIndex(index);
}

void PageContainer::setChangeRequest(std::function<void(int, bool &)> handler)
{
    m_bar->setChangeRequest([handler = std::move(handler)](int index) {
        bool allow = true;
        handler(index, allow);
        return allow;
    });
}

} // namespace quenlo
