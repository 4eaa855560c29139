# Sound files: WAV and OGG Vorbis decoding of audio clips.
airfight_fuzz_target(SoundFile DEPS airfight_engine)
