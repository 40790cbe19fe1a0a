/*
 * Exercises GUID text, string conversion, error information, connection points and the class
 * registry with one small counted object, Counter. Each Counter adds itself to a static tally when
 * built and leaves it when destroyed, so a tally of 0 at the end of a test shows that no reference
 * leaked. The tally is shared by the tests, so each one has to release its objects before it ends.
 */
#include "platform/com/BStr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform::com {
namespace {

constexpr Guid kIidCounter = guid("{11111111-2222-3333-4455-66778899AABB}");
constexpr Guid kClsidCounter = guid("{0A0B0C0D-0E0F-1011-1213-141516171819}");

// A counted object with one interface of its own besides IUnknown.
class Counter final : public IUnknown {
 public:
  static inline std::atomic<int> alive{0};
  Counter() { ++alive; }
  HRESULT QueryInterface(const Guid& iid, void** out) override {
    if (iid != kIidUnknown && iid != kIidCounter) {
      *out = nullptr;
      return hr::kNoInterface;
    }
    // The caller receives its own reference and must release it; both accepted interfaces yield
    // the same pointer.
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return hr::kOk;
  }
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override {
    const std::uint32_t left = count_.drop();
    if (left == 0) delete this;
    return left;
  }
  std::atomic<int> calls{0};

 private:
  // Private, so a Counter can't live on the stack or be deleted directly; it ends only through
  // Release.
  ~Counter() { --alive; }
  RefCount count_;
};

HRESULT createCounter(IUnknown* outer, const Guid& iid, void** out) {
  if (outer) return hr::kNoAggregation;
  // The new object starts with a count of 1 and QueryInterface raises it to 2, so the Release
  // below leaves the caller's single reference. If the interface is refused, the same Release
  // takes the count from 1 to 0 and deletes the object.
  auto* c = new Counter;
  const HRESULT h = c->QueryInterface(iid, out);
  c->Release();
  return h;
}

TEST(Com, GuidsReadAndWriteTheirTextForm) {
  constexpr Guid g = guid("{CEC81D80-7705-4E50-9C03-686E7AB50119}");
  EXPECT_EQ(g.data1, 0xCEC81D80u);
  EXPECT_EQ(g.data4[7], 0x19);
  EXPECT_EQ(g.toString(), "{CEC81D80-7705-4E50-9C03-686E7AB50119}");
  EXPECT_EQ(Guid::parse("{cec81d80-7705-4e50-9c03-686e7ab50119}"), g);
  // Three ways to fail: 36 characters instead of 38, a G as the last digit, and a plus sign where
  // position 9 needs a hyphen.
  EXPECT_FALSE(Guid::parse("CEC81D80-7705-4E50-9C03-686E7AB50119"));
  EXPECT_FALSE(Guid::parse("{CEC81D80-7705-4E50-9C03-686E7AB5011G}"));
  EXPECT_FALSE(Guid::parse("{CEC81D80+7705-4E50-9C03-686E7AB50119}"));
}

TEST(Com, StringsCrossAsUtf16AndComeBackAsWindows1252) {
  const std::string ansi = "Ma\xdf \x80 \xe4";  // "Maß € ä"
  EXPECT_EQ(fromAnsi(ansi), u"Ma\u00df \u20ac \u00e4");
  EXPECT_EQ(toAnsi(fromAnsi(ansi)), ansi);
  // The second character takes two UTF-16 units but becomes one question mark, so two characters
  // give two marks.
  EXPECT_EQ(toAnsi(u"\u4e2d\U0001F600"), "??");  // not in Windows-1252
  EXPECT_EQ(toAnsi(BStr(1, u'\xD800')), "?");    // a lone surrogate
}

TEST(Com, ErrorInformationIsTakenOnce) {
  setErrorInfo({u"busy", u"Server.Class.3", kNullGuid});
  const auto info = takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->description, u"busy");
  EXPECT_FALSE(takeErrorInfo());
}

TEST(Com, ConnectionsFireInOrderAndSurviveUnadviseWhileFiring) {
  ConnectionPoint point(kIidCounter);
  // adopt takes over the count of 1 from new; the plain constructor would add a second reference
  // that nobody releases.
  ComPtr<Counter> a = ComPtr<Counter>::adopt(new Counter), b = ComPtr<Counter>::adopt(new Counter);
  std::uint32_t ca = 0, cb = 0;
  ASSERT_EQ(point.Advise(a.get(), &ca), hr::kOk);
  ASSERT_EQ(point.Advise(b.get(), &cb), hr::kOk);
  EXPECT_EQ(point.sinks().size(), 2u);
  EXPECT_EQ(point.sinks()[0].get(), a.get());
  EXPECT_EQ(point.Advise(nullptr, &ca), hr::kPointer);
  // The cookies given out so far are 1 and 2, so 99 names no connection.
  EXPECT_EQ(point.Unadvise(99), hr::kNoConnection);

  // One thread fires while this one connects and disconnects sinks that
  // only the point holds.
  std::atomic<bool> done{false};
  // The cast back to Counter holds because QueryInterface stored the IUnknown base of a Counter.
  std::thread firing([&] {
    while (!done)
      for (const auto& sink : point.sinks()) ++static_cast<Counter*>(sink.get())->calls;
  });
  for (int i = 0; i < 2000; ++i) {
    ComPtr<Counter> c = ComPtr<Counter>::adopt(new Counter);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point.Advise(c.get(), &cookie), hr::kOk);
    // Leaves the point's reference, plus those of any snapshot the other thread holds. Unadvise
    // then either destroys the sink or leaves that to the snapshot.
    c.reset();
    ASSERT_EQ(point.Unadvise(cookie), hr::kOk);
  }
  done = true;
  // Joined before the tally is read, since a running snapshot could still keep sinks alive.
  firing.join();
  point.clear();
  a.reset();
  b.reset();
  EXPECT_EQ(Counter::alive, 0);
}

TEST(Com, ClassesAreCreatedByClassIdAndProgId) {
  static const ClassEntry kTable[] = {
      {kClsidCounter, "Test.Counter.2", "Test.Counter", "Counter Class", kNullGuid, &createCounter}};
  registerClasses(kTable, 1);
  registerServer("no_such_server.dll");  // a missing server is skipped
  Guid clsid;
  ASSERT_EQ(clsidFromProgId("Test.Counter", &clsid), hr::kOk);
  EXPECT_EQ(clsid, kClsidCounter);
  EXPECT_EQ(progIdFromClsid(kClsidCounter), "Test.Counter.2");
  EXPECT_EQ(clsidFromProgId("Test.Nothing", &clsid), hr::kBadProgId);

  ComPtr<IUnknown> object;
  ASSERT_EQ(createInstance(kClsidCounter, nullptr, kIidCounter, object.out()), hr::kOk);
  EXPECT_TRUE(queryInterface<IUnknown>(object.get(), kIidUnknown));
  EXPECT_FALSE(queryInterface<IUnknown>(object.get(), kIidDispatch));
  object.reset();
  EXPECT_EQ(Counter::alive, 0);
  // An interface id stands in here as a class id that no table entry has.
  EXPECT_EQ(createInstance(kIidCounter, nullptr, kIidUnknown, object.out()), hr::kClassNotRegistered);
  ComPtr<Counter> outer = ComPtr<Counter>::adopt(new Counter);
  // createCounter refuses an outer object before it creates anything, so no second Counter is left
  // behind.
  EXPECT_EQ(createInstance(kClsidCounter, outer.get(), kIidUnknown, object.out()), hr::kNoAggregation);
}

}  // namespace
}  // namespace platform::com
