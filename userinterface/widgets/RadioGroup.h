// A captioned group of radio buttons made from a list of item texts, with the index of the chosen one.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

// Emits itemIndexChanged on every change of the index, whether a click or setItemIndex made it, so a handler
// runs on changes by code as on the user's. Items are laid out in Columns columns, filled row by row. A widget
// of the GUI thread, owned by its parent.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    const QStringList& items() const { return m_items; }
    // Replaces the buttons; the chosen index stays when the new list has it.
    void setItems(const QStringList& items);
    // -1 when no item is chosen.
    int itemIndex() const { return m_index; }
    // An index outside the items chooses none.
    void setItemIndex(int index);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

private:
    void rebuild();

    QStringList m_items;
    int m_index = -1;
    int m_columns = 1;
    QButtonGroup* m_group = nullptr;
    std::vector<QRadioButton*> m_buttons;
};
