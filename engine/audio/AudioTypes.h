#pragma once
// Registers the audio sources, the mixer and Speakers with the component registry, and audio clips as an asset kind
// named by file, found in the library. The library must outlive the registry's use.
namespace engine {

class Registry;
class AudioClipLibrary;

void RegisterAudioTypes(Registry& registry, const AudioClipLibrary& clips);

}  // namespace engine
