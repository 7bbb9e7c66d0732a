// SPDX-License-Identifier: GPL-3.0-or-later
// The tab strip `tabs`: captions by 0-based index, and change events for the user's changes
// only (click, key, wheel, the window's tab-switching keys), never for the program's own. It
// never takes the keyboard: the keys stay with the editor. Each tab can show a changed mark before
// its caption and a tooltip, neither of which touches the caption.
#pragma once

#include <QTabBar>

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    int count() const { return QTabBar::count(); }
    void append(const QString &caption);
    QString caption(int index) const;
    void setCaption(int index, const QString &caption);
    void deleteTab(int index);
    // The mark before the caption of a tab whose text has unsaved changes: a dot, where an
    // unchanged tab keeps an empty place of the same size, so that no tab moves as marks come and go.
    void setChangedMark(int index, bool changed);
    bool changedMark(int index) const;
    int tabIndex() const { return currentIndex(); }
    void setTabIndex(int index);
    // The user's move by `step` tabs in strip order, wrapping at the ends, with both change
    // events as for a click.
    void stepByUser(int step);

signals:
    // Before the user's change, the old tab still current; clearing `allow` keeps it.
    void tabChanging(bool &allow);
    // After the user's change.
    void tabChangedByUser();
    void mousePressed(Qt::MouseButton button, QPoint position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    template <typename Input> void userInput(Input &&passOn);
};
