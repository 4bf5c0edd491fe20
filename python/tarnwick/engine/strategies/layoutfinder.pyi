import tarnwick.records


class SpatialStrategy:
    """
    Resolves instructions using spatial relationships between DOM elements.
    """

    def __init__(self) -> None: ...

    def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction, matrix: dict[str, object], dom_candidates: list[tarnwick.records.ElementDescriptor]) -> tarnwick.records.ResolutionResult | None: ...
