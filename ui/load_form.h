// The startup splash: reads the settings, shows the product name and
// version, and after a second brings up the main window, whose first paint
// closes it.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;

namespace lw {

class SetupForm;

class LoadForm : public QWidget {
  Q_OBJECT
 public:
  explicit LoadForm(SetupForm& setup, QWidget* parent = nullptr);

  // The settings store's application name and section.
  std::string RegistryName;
  std::string RegistrySub;

  // The load: settings, centring, version label, Timer1.
  void Load();
  // What Timer1 does at every firing: show the main window.
  void SetShowMain(std::function<void()> show) { show_main_ = std::move(show); }

  QLabel* Label1(int index) const { return label1_[index]; }
  QTimer& Timer1() { return timer1_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  SetupForm& setup_;
  QLabel* label1_[3];
  QTimer timer1_;
  QPixmap picture_;
  std::function<void()> show_main_;
};

}  // namespace lw
