"""The game's scene data, written as Python tables and expanded into assets/ (see docs/SCENES.md)."""
