// The radio group: its buttons, their layout and the chosen index.
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != m_index) {
            m_index = id;
            emit itemIndexChanged(m_index);
        }
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

QRadioButton* RadioGroup::button(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return nullptr;
    return m_buttons[static_cast<std::size_t>(index)];
}

void RadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        index = -1;
    if (index == m_index)
        return;
    if (index < 0) {
        // An exclusive group cannot uncheck its checked button.
        m_group->setExclusive(false);
        m_buttons[static_cast<std::size_t>(m_index)]->setChecked(false);
        m_group->setExclusive(true);
        m_index = -1;
        emit itemIndexChanged(m_index);
        return;
    }
    // The group's toggle signal sets the index and emits.
    m_buttons[static_cast<std::size_t>(index)]->setChecked(true);
}

void RadioGroup::rebuild()
{
    for (QRadioButton* b : m_buttons)
        delete b;
    m_buttons.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("Item%1").arg(i));
        m_group->addButton(b, i);
        grid->addWidget(b, i / m_columns, i % m_columns);
        m_buttons.push_back(b);
    }
    // The chosen item stays chosen when it is still there; nothing changed, so nothing is emitted.
    if (m_index >= static_cast<int>(m_buttons.size()))
        m_index = -1;
    if (m_index >= 0)
        m_buttons[static_cast<std::size_t>(m_index)]->setChecked(true);
}
