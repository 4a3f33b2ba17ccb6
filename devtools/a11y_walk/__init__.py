"""Walks the running wizard's accessibility tree over AT-SPI, as a screen reader sees it.

Run it as `python3 -m a11y_walk` with devtools/ on the module path; __main__ describes it."""
