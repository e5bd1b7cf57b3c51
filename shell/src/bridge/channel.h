#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dispatcher.h"
#include "envelope.h"

namespace sorvia::bridge {

// Runs a job on the main loop; the web view may only be answered there.
using ToMainLoop = std::function<void(std::function<void()>)>;
// Writes a warning where the developer of the page sees it: the console of the page now shown.
using WarnPage = std::function<void(const std::string&)>;

// The page's bridge: takes one call from the page, as a frame of the web view's message channel or through
// the bytes port, names the caller by the address of the page it came from, runs the dispatcher and hands
// the encoded reply back on the main loop. A call with a wrong key stays unanswered;
// every other call is answered exactly once, also when its service fails to answer. A reply that is ready
// only after the page that made the call was replaced (a reload) is not handed over: it goes to no page, and
// the page now shown gets a warning in its console.
class Channel {
 public:
  using Send = std::function<void(const std::string&)>;
  using Finish = std::function<void(PortReply)>;

  Channel(Dispatcher& dispatcher, std::string windowLabel, ToMainLoop toMainLoop, WarnPage warnPage)
      : dispatcher_(dispatcher),
        windowLabel_(std::move(windowLabel)),
        toMainLoop_(std::move(toMainLoop)),
        warnPage_(std::move(warnPage)) {}

  // A new page document has replaced the one shown before; called on the main loop.
  void pageReplaced();

  void receive(std::string_view frame, std::string_view pageAddress, Send send);
  // `finish` is always called once, on the main loop: a dropped call gets the "dropped" reply, which the
  // bridge script leaves unsettled.
  void receive(PortCall call, std::string_view pageAddress, Finish finish);

 private:
  void dispatch(Call call, std::string_view pageAddress, std::function<void(Reply)> sink,
                std::function<void()> dropped);
  // Whether the page that made a call of `page` is still shown; warns when it is not.
  bool stillShown(std::uint64_t page, const std::string& command) const;

  Dispatcher& dispatcher_;
  std::string windowLabel_;
  ToMainLoop toMainLoop_;
  WarnPage warnPage_;
  std::atomic<std::uint64_t> page_{0};  // counts the page documents shown so far
};

// "scheme://host" of a full address; empty when it has none.
std::string originOf(std::string_view address);

}  // namespace sorvia::bridge
