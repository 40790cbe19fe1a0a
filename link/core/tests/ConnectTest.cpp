// Connect and disconnect: transports, the connection record's serial
// settings, and the listener walks with their acknowledgements.

#include <string>
#include <utility>
#include <vector>

#include "iflib/contract/ExportNames.h"
#include "link/core/CKvxTty.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/Messages.h"

namespace exports = iflib::exports;

namespace ctrllink::testing {
namespace {

using platform::serial::Parity;
using platform::serial::StopBits;

TEST(KvxTtySettingsTest, TheConnectionRecordSetsPortAndLine) {
  struct Case {
    std::array<std::string, 6> texts;  // port, baud, data bits, parity, stop bits, handshake
    const char* port;
    std::uint32_t baud;
    std::uint8_t bits;
    Parity parity;
    StopBits stop;
    // Only the text "1" turns the handshake on in these cases; "0", an empty text and "2" all
    // leave it off.
    bool handshake;
  } const cases[] = {
      {{"3", "9600", "8", "n", "1", "0"}, "COM3", 9600, 8, Parity::None, StopBits::One, false},
      {{"5", "19200", "7", "E", "2", "1"}, "\\\\.\\COM5", 19200, 7, Parity::Even, StopBits::Two, true},
      {{"12", "38400", "8", "O", "1.5", ""},
       "\\\\.\\COM12",
       38400,
       8,
       Parity::Odd,
       StopBits::OneAndHalf,
       false},
      // Unknown texts keep the defaults: even parity, one stop bit, no handshake.
      {{"1", "9600", "8", "x", "3", "2"}, "COM1", 9600, 8, Parity::Even, StopBits::One, false},
  };
  for (const Case& c : cases) {
    LinkConnection record;
    record.Set(LinkType::kSerial, "selvar.dll", platform::msg::Hwnd::Null, 1, c.texts[0], c.texts[1],
               c.texts[2], c.texts[3], c.texts[4], c.texts[5], "");
    CKvxTty tty;
    tty.ApplyConnection(record);
    EXPECT_EQ(tty.GetPortName(), c.port);
    EXPECT_EQ(tty.Settings().baudRate, c.baud);
    EXPECT_EQ(tty.Settings().dataBits, c.bits);
    // The cases have no names, so a failure prints the text that was mapped.
    EXPECT_EQ(tty.Settings().parity, c.parity) << c.texts[3];
    EXPECT_EQ(tty.Settings().stopBits, c.stop) << c.texts[4];
    EXPECT_EQ(tty.Settings().hardwareHandshake, c.handshake);
  }
}

class ConnectTest : public LinkFixture {
 protected:
  // A listener that logs its notices and answers them; `refuse` refuses a connect.
  struct Listener {
    // The handler is set before the window is registered, so no notice can arrive that would go
    // unanswered. It keeps a reference to the test, whose log and link must outlive the listener.
    Listener(ConnectTest& t, int id, std::uint32_t base, bool refuse = false) : recorder(&t.clock_) {
      recorder.onMessage = [&t, id, base, refuse](const Received& r) {
        // Anything other than the base message counts as a disconnect, so each listener needs a
        // base of its own.
        const bool connect = r.message == base;
        t.log_.emplace_back(id, connect ? 'c' : 'd');
        // The notice itself names the message to answer with, in wParam, and the link that sent
        // it, in lParam.
        EXPECT_EQ(r.wParam, connect ? WM_LINK_CONNECT_ACK : WM_LINK_DISCONNECT_ACK);
        EXPECT_EQ(r.lParam, reinterpret_cast<platform::msg::LParam>(t.link_.get()));
        // The hook runs before the answer is posted, so the link is still waiting for this
        // listener while the hook changes the registrations.
        if (t.onNotice_) t.onNotice_(id);
        // A wParam of 1 refuses and 0 accepts. A disconnect is answered with 0 even by a refusing
        // listener.
        platform::msg::PostMessage(t.link_->GetSafeHwnd(), static_cast<platform::msg::UINT>(r.wParam),
                                   connect && refuse ? 1 : 0, 0);
      };
      t.link_->RegisterLinkListener(recorder.hwnd(), base);
    }
    Recorder recorder;
  };

  // Listener id with 'c' for connect or 'd' for disconnect, in order of arrival across all
  // listeners of the test.
  std::vector<std::pair<int, char>> log_;
  std::function<void(int)> onNotice_;
};

using Log = std::vector<std::pair<int, char>>;

TEST_F(ConnectTest, AnUnknownTypeOpensNothingAndAMissingLibraryClosesAgain) {
  LinkConnection c;
  // Type 5 is turned down before anything is created, so neither a transport nor the link's window
  // may exist afterwards.
  c.Set(5, "selvar.dll", platform::msg::Hwnd::Null, 1, "1", "9600", "8", "e", "1", "0", "");
  EXPECT_EQ(link_->Connect(c), LinkResult::kBadConnectionType);
  EXPECT_EQ(transport_, nullptr);
  EXPECT_EQ(link_->GetSafeHwnd(), platform::msg::Hwnd::Null);

  // Here the failure comes later, at the library, and Connect has to take back what it had set up:
  // transport and window are gone again.
  EXPECT_EQ(connect(1, "nosuchlib.dll"), LinkResult::kNoLibrary);
  EXPECT_EQ(link_->GetTransport(), nullptr);
  EXPECT_EQ(link_->GetSafeHwnd(), platform::msg::Hwnd::Null);
  EXPECT_FALSE(link_->IsConnected());
  // A library named with a folder still comes from the program folder.
  EXPECT_EQ(connect(1, "C:\\Projekt\\Presse\\selvar.dll"), 0);
  // Looking up one present and one absent name shows that the library was really loaded, not just
  // that Connect returned 0.
  EXPECT_EQ(link_->HasExport(exports::kStatusHolenS), 1);
  EXPECT_EQ(link_->HasExport("_NotThere@4"), 0);
}

TEST_F(ConnectTest, ListenersHearOfAConnectInOrderAndOfTheDisconnectBackwards) {
  Listener first(*this, 1, 0x700), second(*this, 2, 0x710), third(*this, 3, 0x720);
  ASSERT_EQ(connect(), 0);
  EXPECT_TRUE(link_->IsConnected());
  link_->Disconnect();
  EXPECT_EQ(log_, (Log{{1, 'c'}, {2, 'c'}, {3, 'c'}, {3, 'd'}, {2, 'd'}, {1, 'd'}}));
  // The progress text appears once for a whole walk, not once for each of the three listeners.
  EXPECT_EQ(ui_.progressShown, (std::vector<int>{LinkText::kSerialConnect, LinkText::kSerialDisconnect}));
  EXPECT_FALSE(link_->IsConnected());
}

TEST_F(ConnectTest, ARefusalRollsBackTheInformedListenersAndConnectReportsIt) {
  Listener first(*this, 1, 0x700), second(*this, 2, 0x710, true), third(*this, 3, 0x720);
  EXPECT_EQ(connect(), LinkResult::kListenerRefused);
  // The third listener comes after the refusal and hears nothing. The second gets no disconnect,
  // since it never accepted; only the first has something to undo.
  EXPECT_EQ(log_, (Log{{1, 'c'}, {2, 'c'}, {1, 'd'}}));
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_EQ(link_->GetTransport(), nullptr);  // the port is closed again
}

TEST_F(ConnectTest, CancellingTheWaitForASilentListenerRollsBackAndClosesThePort) {
  Listener first(*this, 1, 0x700), third(*this, 3, 0x720);
  Recorder silent(&clock_);  // a listener whose controller never answers
  // Listeners are told in the order of registration. Taking the third out and adding it again
  // after the silent one puts the silent one in the middle.
  link_->UnregisterLinkListener(third.recorder.hwnd(), 0x720);
  link_->RegisterLinkListener(silent.hwnd(), 0x710);
  link_->RegisterLinkListener(third.recorder.hwnd(), 0x720);
  // Cancelling waits until the silent listener has its notice, so the first has already accepted
  // and the rollback has someone to inform.
  ui_.cancelWhen = [&silent] { return !silent.messages.empty(); };
  EXPECT_EQ(connect(), LinkResult::kCancelled);
  // The silent recorder does not write to this log; the missing 3 shows that the walk stopped
  // before the third listener.
  EXPECT_EQ(log_, (Log{{1, 'c'}, {1, 'd'}}));
  EXPECT_FALSE(link_->IsConnected());
  EXPECT_EQ(link_->GetTransport(), nullptr);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConnectTest, WithoutListenersOrNotificationNothingIsShownOrPosted) {
  ASSERT_EQ(connect(), 0);
  link_->Disconnect();
  EXPECT_TRUE(ui_.progressShown.empty());

  Listener first(*this, 1, 0x700);
  // The argument 0 connects without notifying, and the later disconnect has to stay just as quiet
  // although a listener is registered.
  ASSERT_EQ(connect(0), 0);  // as the data fetch connects
  link_->Disconnect();
  // Notices are posted, so the queue is emptied first; otherwise an empty log could mean that they
  // were merely still waiting.
  pump();
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(ui_.progressShown.empty());
}

TEST_F(ConnectTest, AListenerUnregisteredDuringTheWalkIsSkippedAndDroppedAfterwards) {
  Listener first(*this, 1, 0x700), second(*this, 2, 0x710), third(*this, 3, 0x720);
  onNotice_ = [&](int id) {
    if (id == 1) {
      // The second listener is removed while the link waits for the first. The call returns 1
      // because the entry was found, and the walk must then go from 1 to 3.
      EXPECT_EQ(link_->UnregisterLinkListener(second.recorder.hwnd(), 0x710), 1);
    }
  };
  ASSERT_EQ(connect(), 0);
  // Without this the disconnect notice to listener 1 would run the hook again, and its expectation
  // of 1 would fail.
  onNotice_ = nullptr;
  EXPECT_EQ(link_->UnregisterLinkListener(second.recorder.hwnd(), 0x710), 0);  // gone already
  link_->Disconnect();
  EXPECT_EQ(log_, (Log{{1, 'c'}, {3, 'c'}, {3, 'd'}, {1, 'd'}}));
}

}  // namespace
}  // namespace ctrllink::testing
