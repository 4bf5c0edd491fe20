"""
The words of a step, each written once, and the actions of the step language.
"""



class Relation:
    """A relation phrase and how each layer reads it."""

    @property
    def phrase(self) -> str:
        """As a step writes it: "next to"."""

    @property
    def strategy(self) -> str:
        """The grid resolver's name for it: "next_to"."""

    @property
    def direction(self) -> str:
        """The text-beside-a-label check's direction; "" where it reads none."""

    @property
    def either_side(self) -> bool:
        """The agent reads it as either side, its direction first."""

def relations() -> list[Relation]:
    """The relation phrases, in stored order."""

def ordinals() -> dict[str, int]:
    """
    Every ordinal word the agent reads, with its number: words first, then digits.
    """

def articles() -> list[str]:
    """The articles, in the order they are dropped."""

class KindWord:
    """A word that names a kind of element, and who reads it."""

    @property
    def word(self) -> str: ...

    @property
    def matrix_type(self) -> str:
        """The grid resolver's element type for it; "" where it reads none."""

    @property
    def type_descriptor(self) -> bool:
        """Level 1 strips it from either end of a target."""

    @property
    def kinds(self) -> frozenset[str]:
        """
        The kinds of element the agent prefers for it; empty where it names none.
        """

    @property
    def matrix_word(self) -> str:
        """The matrix's type word the agent asks with instead; "" for none."""

def kind_words() -> list[KindWord]:
    """The kind words, in stored order."""

class Role:
    """A role as the browser computes it, and what it is to each layer."""

    @property
    def role(self) -> str: ...

    @property
    def kind(self) -> str:
        """The agent's kind of such an element."""

    @property
    def matrix_type(self) -> bool:
        """The matrix takes the role as the element's type."""

    @property
    def typeable(self) -> bool:
        """A type step acts on it; a field is asked for by these roles."""

    @property
    def clickable(self) -> bool:
        """Asked for by name for a click that names no kind."""

def roles() -> list[Role]:
    """The roles, in stored order."""

class Glyph:
    """An icon-only control as a person names it."""

    @property
    def said(self) -> list[str]:
        """What a step may call the control."""

    @property
    def shown(self) -> list[str]:
        """The glyphs it may show as its text."""

    @property
    def words(self) -> list[str]:
        """The words its accessible name may open with."""

def glyphs() -> list[Glyph]:
    """The glyph names, in stored order."""

class Action:
    """An action of the step language."""

    @property
    def name(self) -> str:
        """As a parsed instruction names it."""

    @property
    def keyword(self) -> str:
        """The words that open its step."""

    @property
    def kind(self) -> str:
        """What the agent does with it: "element", "check", "page" or "dialog"."""

def actions() -> list[Action]:
    """The actions, in parse order."""
