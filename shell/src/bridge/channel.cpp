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

void Channel::receive(std::string_view frame, std::string_view pageAddress, Send send) {
  auto call = parseEnvelope(frame);
  if (!call) {
    // Without a readable frame there is no key to check: treated like a wrong one.
    dispatcher_.log() << kRejectedKeyLine << std::endl;
    return;
  }
  call->origin = originOf(pageAddress);
  call->windowLabel = windowLabel_;
  auto [respond, settlement] =
      Settlement::make(call->command, [send = std::move(send), toMain = toMainLoop_](Reply reply) {
        // Encoded where the work ran; only the hand-over happens on the main loop.
        toMain([send, text = renderReply(reply)] { send(text); });
      });
  if (dispatcher_.dispatch(*call, respond) == Dispatched::Dropped) settlement->drop();
}

}  // namespace sorvia::bridge
