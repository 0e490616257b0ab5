#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace vtsk {

// One frame per data folder on a desktop: the running frame owns a session
// bus name made from its data folder and answers Raise(); a second start on
// the same folder asks it to come to the front and ends.
inline constexpr const char* kFrameBusPath = "/Frame";
inline constexpr const char* kFrameBusInterface = "org.vantaskel.Frame";

// "org.vantaskel.Frame.f" followed by a hash of the folder's real path.
QString FrameBusName(const std::string& data_folder);

class FrameBus final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.vantaskel.Frame")

 public:
  enum class Claim { kOwned, kRunningElsewhere, kNoBus };

  explicit FrameBus(std::function<void()> raise, QObject* parent = nullptr);

  // Takes the folder's name. kRunningElsewhere when another process owns
  // it; kNoBus without a session bus (nothing to coordinate with).
  Claim ClaimName(const QString& name);

  // Asks the frame owning `name` to come to the front; false when it does
  // not answer within the time-out.
  static bool RaiseOwner(const QString& name, int timeout_ms = 3000);

 public slots:
  Q_SCRIPTABLE void Raise();

 private:
  std::function<void()> raise_;
};

}  // namespace vtsk
