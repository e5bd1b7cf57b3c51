#include "channel.h"

#include "envelope.h"
#include "settle.h"

namespace sorvia::bridge {

std::string originOf(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos) return {};
  const auto end = address.find_first_of("/?#", scheme + 3);
  return std::string(address.substr(0, end));
}

namespace {

// Names only the command: never its arguments or its result.
std::string replyAfterReloadWarning(const std::string& command) {
  return "sorvia: dropped the reply to " + command + ": the page that made the call has since been reloaded";
}

}  // namespace

void Channel::pageReplaced() { ++page_; }

bool Channel::stillShown(std::uint64_t page, const std::string& command) const {
  if (page == page_) return true;
  if (warnPage_) warnPage_(replyAfterReloadWarning(command));
  return false;
}

void Channel::dispatch(Call call, std::string_view pageAddress, std::function<void(Reply)> sink,
                       std::function<void()> dropped) {
  call.origin = originOf(pageAddress);
  call.windowLabel = windowLabel_;
  auto [respond, settlement] = Settlement::make(call.command, std::move(sink));
  if (dispatcher_.dispatch(call, respond) == Dispatched::Dropped) {
    settlement->drop();
    if (dropped) dropped();
  }
}

void Channel::receive(std::string_view frame, std::string_view pageAddress, Send send) {
  auto call = parseEnvelope(frame);
  if (!call) {
    // Without a readable frame there is no key to check: treated like a wrong one.
    dispatcher_.log() << kRejectedKeyLine << std::endl;
    return;
  }
  const std::uint64_t page = page_;
  std::string command = call->command;
  dispatch(
      std::move(*call), pageAddress,
      [this, page, command = std::move(command), send = std::move(send)](Reply reply) {
        // Encoded where the work ran; only the hand-over happens on the main loop.
        toMainLoop_([this, page, command, send, text = renderReply(reply)] {
          if (stillShown(page, command)) send(text);
        });
      },
      nullptr);
}

void Channel::receive(PortCall port, std::string_view pageAddress, Finish finish) {
  const std::uint64_t page = page_;
  std::string command = port.command;
  dispatch(
      parsePortCall(std::move(port)), pageAddress,
      [this, page, command = std::move(command), finish](Reply reply) {
        auto rendered = std::make_shared<PortReply>(renderPortReply(std::move(reply)));
        toMainLoop_([this, page, command, finish, rendered] {
          // The port's side is still let go of, without anything of the reply.
          finish(stillShown(page, command) ? std::move(*rendered) : droppedPortReply());
        });
      },
      [finish, toMain = toMainLoop_] { toMain([finish] { finish(droppedPortReply()); }); });
}

}  // namespace sorvia::bridge
