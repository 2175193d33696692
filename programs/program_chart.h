// The picture of a heat-up program: its sequence as steps, the end temperature as a last dashed step.
#pragma once

#include "core/programs/program_values.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace programs {

class ProgramChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgramChart(QWidget *parent = nullptr);

    void setProgram(const core::programs::ProgramValues &program);

    // One step per sequence item (empty where the item is no whole number),
    // then the end temperature; what the picture draws.
    const QList<std::optional<int>> &steps() const { return m_steps; }
    const std::optional<int> &endStep() const { return m_end; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::optional<int>> m_steps;
    std::optional<int> m_end;
};

} // namespace programs
