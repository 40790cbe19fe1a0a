/*
 * Turns the link's completion messages into calls that wait. The constructor gives the link its
 * transport factory, station, language and texts, and creates a message window whose callback
 * files each message in x_done under its number. Callers start a request on the link with that
 * window as target and then call Wait, which runs the Qt event loop until the number turns up and
 * takes the entry out.
 */
#include "scenario/DayLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "link/core/CKvxTty.h"
#include "link/core/LinkConnection.h"
#include "link/core/LinkConstants.h"
#include "platform/res/ResourceLibrary.h"
#include "scenario/DayConstants.h"

namespace scenario {

DayLink::DayLink(std::string mainIni) : x_mainIni(std::move(mainIni)) {
  // The callback captures this object and only stores the two parameters, cut to 32 bits; the work
  // on them is left to the code after Wait.
  x_target = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        x_done.emplace(static_cast<std::uint32_t>(m),
                       std::make_pair(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l)));
        return platform::msg::LResult{0};
      });
  x_link.SetTransportFactory([this](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    tty->SetMainIni(x_mainIni);
    return tty;
  });
  x_link.SetStationProvider([] { return std::uint8_t{1}; });
  x_link.SetLanguagePrefix(kLanguage);
  // The link's own texts (the fallback for a code without words among them)
  // as the user reads them, from the program folder's language library.
  platform::res::ResourceLibrary texts;
  // The name becomes "e_mres.dll". A library that does not load, or a text it lacks, is passed
  // over without an error and leaves x_ui without that entry.
  if (texts.load(std::string(kLanguage) + "mres.dll"))
    for (const platform::text::TextUse& use : ctrllink::LinkText::kUsed)
      if (const auto text = texts.string(static_cast<std::uint32_t>(use.id))) x_ui.texts[use.id] = *text;
}

DayLink::~DayLink() {
  // Requests are cancelled while the window still exists, because a late completion would run a
  // callback that writes into this object.
  x_link.CancelRequestsOfWindow(x_target->hwnd());
  x_link.CloseLink();
}

int DayLink::Connect(const char* library) {
  ctrllink::LinkConnection c;
  c.Set(ctrllink::LinkType::kSerial, library, platform::msg::Hwnd::Null, 0, "1", "9600", "8", "e", "1", "0",
        "");
  return x_link.Connect(c);
}

bool DayLink::Wait(std::uint32_t message, std::uint32_t& code, std::uint32_t& value) {
  QElapsedTimer t;
  t.start();
  // A completion that arrived during an earlier wait is found at once, without running the event
  // loop. Messages with other numbers stay stored for their own Wait.
  while (x_done.find(message) == x_done.end()) {
    // On a timeout code and value keep what the caller had in them.
    if (t.elapsed() > kLinkAnswerMs) return false;
    // Each turn is limited to a few milliseconds so that the time limit is checked again soon.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, kEventSliceMs);
  }
  const auto it = x_done.find(message);
  code = it->second.first;
  value = it->second.second;
  // Removing the entry lets the same number be awaited again; otherwise the next Wait would return
  // this old result.
  x_done.erase(it);
  return true;
}

std::string DayLink::ErrorText(std::uint32_t code, std::uint32_t value) const {
  std::string text;
  x_link.FormatError(code, value, text);
  return text;
}

}  // namespace scenario
