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
  dispatch(
      std::move(*call), pageAddress,
      [send = std::move(send), toMain = toMainLoop_](Reply reply) {
        // Encoded where the work ran; only the hand-over happens on the main loop.
        toMain([send, text = renderReply(reply)] { send(text); });
      },
      nullptr);
}

void Channel::receive(PortCall port, std::string_view pageAddress, Finish finish) {
  dispatch(
      parsePortCall(std::move(port)), pageAddress,
      [finish, toMain = toMainLoop_](Reply reply) {
        auto rendered = std::make_shared<PortReply>(renderPortReply(std::move(reply)));
        toMain([finish, rendered] { finish(std::move(*rendered)); });
      },
      [finish, toMain = toMainLoop_] { toMain([finish] { finish(droppedPortReply()); }); });
}

}  // namespace sorvia::bridge
