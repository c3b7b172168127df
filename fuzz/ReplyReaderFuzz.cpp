// Replies come from the network: any bytes, cut into chunks anyhow, must be read without a
// fault, and a reply read whole must be exactly the bytes that were sent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "broker/BrokerError.h"
#include "broker/ReplyReader.h"
#include "broker/Transport.h"
#include "platform/fake/FakeNet.h"

namespace {

// Hands out the bytes in chunks whose sizes come from the first byte, then reports a close.
class CutBytes : public broker::ByteSource {
 public:
  CutBytes(const std::string& bytes, uint8_t cut) : bytes_(bytes), cut_(cut) {}
  int Available(const char*& data) override {
    if (at_ >= bytes_.size()) return 0;
    if (at_ >= end_) {
      size_t n = 1 + (cut_ + at_) % 97;
      if (cut_ & 0x80) n = bytes_.size();
      end_ = at_ + std::min(n, bytes_.size() - at_);
    }
    data = bytes_.data() + at_;
    return static_cast<int>(end_ - at_);
  }
  void Take(size_t n) override { at_ += n; }

 private:
  const std::string& bytes_;
  uint8_t cut_;
  size_t at_ = 0;
  size_t end_ = 0;  // of the chunk being handed out
};

class NoScreen : public broker::BrokerUi {
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowMessage(const std::string&) override {}
  void ShowWarning(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t cut = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  CutBytes source(bytes, cut);
  broker::Reply reply;
  if (broker::ReadReply(source, reply) == broker::ReadOutcome::Complete) {
    const std::string again = std::string(1, static_cast<char>(reply.segment1.size())) +
                              reply.segment1 +
                              std::string(1, static_cast<char>(reply.segment2.size())) +
                              reply.segment2 + reply.text + "\4";
    if (bytes.compare(0, again.size(), again) != 0) __builtin_trap();
  }

  // The same bytes through the transport, once after an interrupted call.
  platform::fake::FakeNet net;
  net.recording = false;
  NoScreen ui;
  broker::Transport transport(net, ui);
  const platform::SocketHandle s = net.Socket();
  net.At(s).peerClosed = true;
  for (size_t at = 0; at < bytes.size(); at += 1 + cut % 13)
    net.Deliver(s, bytes.substr(at, 1 + cut % 13));
  for (int round = 0; round < 2; ++round) {
    try {
      const std::string text = transport.ExchangeMessage(s, "00000");
      if (!text.empty() && text[0] == 24) __builtin_trap();
    } catch (const broker::EBrokerError& e) {
      if (e.Code() == 20002 && e.Action().size() >= bytes.size()) __builtin_trap();
    }
  }
  return 0;
}
