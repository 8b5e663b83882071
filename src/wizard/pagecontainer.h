#pragma once

#include <QTabBar>
#include <QWidget>
#include <functional>
#include <vector>

class QStackedWidget;
class QFrame;

namespace quenlo {

// A tab strip that asks before every change of the current tab and, when refused, keeps its tab
// selected without ever showing another one.
class GuardedTabBar : public QTabBar {
    Q_OBJECT
public:
    using Request = std::function<bool(int newIndex)>;
    explicit GuardedTabBar(QWidget *parent = nullptr);
    void setChangeRequest(Request request) { m_request = std::move(request); }
    bool requestIndex(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override;
#endif

private:
    Request m_request;
};

// The wizard's tabbed page container: one row of tabs above the pages, whose top-left corner lies
// at (4, 24). Every change of the page, the program's own included, asks the request first.
class PageContainer : public QWidget {
    Q_OBJECT
public:
    explicit PageContainer(QWidget *parent = nullptr);

    // The container takes the page; its controls are placed relative to the page.
    void addPage(QWidget *page, const QString &caption);
    // A page that `build` makes, without a parent, the first time it is shown or reached through
    // page(): most runs never see most pages, and the window shows sooner without them.
    void addPage(std::function<QWidget *()> build, const QString &caption);
    int currentIndex() const;
    int count() const;
    // Builds the page first when it has not been built yet.
    QWidget *page(int index);
    bool isBuilt(int index) const;
    // Returns whether the change was allowed.
    bool setCurrentIndex(int index);
    // TabChange(NewTab, AllowChange): AllowChange comes in true.
    void setChangeRequest(std::function<void(int newTab, bool &allowChange)> handler);
    GuardedTabBar *tabBar() const { return m_bar; }

signals:
    void currentChanged(int index);
    // The page at `index` has been built and placed in the container.
    void pageBuilt(int index);

private:
    void addTab(const QString &caption);

    GuardedTabBar *m_bar;
    QFrame *m_frame;
    QStackedWidget *m_stack;
    // What builds each page not built yet; the page in the stack is a placeholder until then.
    std::vector<std::function<QWidget *()>> m_builds;
};

// A page of the container by its index, built when first reached: the one way handlers and
// tests get to a page, so none meets a page that is not there yet.
template <class Page>
class PageRef {
public:
    PageRef() = default;
    PageRef(PageContainer *pages, int index)
        : m_pages(pages)
        , m_index(index)
    {}
    Page *get() const { return static_cast<Page *>(m_pages->page(m_index)); }
    Page *operator->() const { return get(); }
    Page &operator*() const { return *get(); }
    operator Page *() const { return get(); } // NOLINT(google-explicit-constructor): used as the page itself
    bool isBuilt() const { return m_pages->isBuilt(m_index); }

private:
    PageContainer *m_pages = nullptr;
    int m_index = -1;
};

} // namespace quenlo
