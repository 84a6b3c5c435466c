// Any packet as a DDE request: refused or decoded, and a decoded request
// encodes back to the same packet. Any service and topic name maps to one
// plain file name inside the socket folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/dde_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string packet(reinterpret_cast<const char*>(data), size);
  if (std::optional<rv::dde::Request> request = rv::dde::DecodeRequest(packet)) {
    if (rv::dde::EncodeRequest(request->text, request->wait) != packet) __builtin_trap();
  }

  rv::fuzz::FuzzInput input(data, size);
  const std::string service = input.String(300);
  const std::string topic = input.Rest();
  if (rv::Result<std::string> name = rv::dde::SocketFileName(service, topic)) {
    if (name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..") {
      __builtin_trap();
    }
  }
  const std::string wire = rv::dde::EncodeRequest(topic, !service.empty());
  std::optional<rv::dde::Request> back = rv::dde::DecodeRequest(wire);
  if (!back || back->text != topic || back->wait != !service.empty()) __builtin_trap();
  return 0;
}
