// The node-graph frame shared by the diagram pages (relationship trees and
// lore diagrams), on the pinned node-graph canvas library.
export { GraphCanvas, type GraphCanvasProps, type GraphBackground } from "./GraphCanvas";
