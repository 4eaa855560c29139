# Interface text: UTF-8 decoding, line breaking and editing of outside texts.
airfight_fuzz_target(UiText DEPS airfight_engine)
