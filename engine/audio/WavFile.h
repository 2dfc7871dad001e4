#pragma once
// WriteWavFile: mono float samples (-1..1, clamped) as a 16-bit PCM WAV file.
#include <string>
#include <vector>

namespace engine::audio {

// The rate of the mixdown back end's buffer (AudioSystem::mixdown), samples per second.
inline constexpr int kMixdownRate = 22050;

bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string* error);

}  // namespace engine::audio
