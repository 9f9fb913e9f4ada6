#include "app/DemoControls.h"

#include "app/FeatureReportText.h"
#include "device/FunctionCodes.h"
#include "platform/fake/SimulatedMouse.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace virevur
{

DemoControls::DemoControls(SimulatedMouse& mouse, QWidget* parent)
    : QWidget(parent, Qt::Window), m_mouse(mouse)
{
    setWindowTitle(QStringLiteral("Virevur demo: simulated mouse"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Buttons of the simulated mouse")));
    auto* buttons = new QGridLayout;
    for (int slot = 1; slot <= kButtonCount; ++slot) {
        const int deviceButton = deviceButtonNumber[static_cast<std::size_t>(slot - 1)];
        auto* press =
            new QPushButton(QStringLiteral("K%1 (button %2)").arg(slot).arg(deviceButton));
        // The mouse reports only buttons set to "report to host"; the others act on the mouse.
        connect(press, &QPushButton::clicked, this,
                [this, deviceButton] { m_mouse.clickButton(deviceButton); });
        buttons->addWidget(press, (slot - 1) / 4, (slot - 1) % 4);
    }
    layout->addLayout(buttons);

    auto* device = new QHBoxLayout;
    auto* activation = new QPushButton(QStringLiteral("Activation click"));
    connect(activation, &QPushButton::clicked, this, [this] {
        m_mouse.sendInputReport({SimulatedMouse::kInputReportId, 0});
    });
    auto* unplug = new QPushButton(QStringLiteral("Unplug"));
    connect(unplug, &QPushButton::clicked, this, [this] { m_mouse.unplug(); });
    auto* replug = new QPushButton(QStringLiteral("Replug"));
    connect(replug, &QPushButton::clicked, this, [this] {
        m_mouse.replug();
        m_log->appendPlainText(QStringLiteral("— mouse plugged in —"));
        if (onReplug)
            onReplug();
    });
    device->addWidget(activation);
    device->addWidget(unplug);
    device->addWidget(replug);
    layout->addLayout(device);

    layout->addWidget(new QLabel(QStringLiteral("Reports the program sent to the mouse")));
    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    m_log->setMinimumSize(420, 240);
    layout->addWidget(m_log);

    // The buttons play the mouse, not the keyboard: none takes the focus, so that Space or Return
    // sent by the program (a macro fired from here) never presses the button clicked last, which
    // would fire the macro again and again.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    // The log follows the reports only while it can be seen: a hidden control window (the
    // scripted demo has none) must not wake the process ten times a second.
    connect(&m_timer, &QTimer::timeout, this, &DemoControls::refreshLog);
    m_timer.setInterval(100);
}

void DemoControls::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshLog();
    m_timer.start();
}

void DemoControls::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void DemoControls::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (onClosed)
        onClosed();
}

void DemoControls::noteProgramEnded()
{
    refreshLog();
    m_log->appendPlainText(
        QStringLiteral("— mouse unplugged: the program ended; Replug starts it again —"));
}

void DemoControls::refreshLog()
{
    const auto reports = m_mouse.featureReports();
    for (; m_shown < reports.size(); ++m_shown)
        m_log->appendPlainText(QString::fromStdString(describeFeatureReport(reports[m_shown])));
}

} // namespace virevur
