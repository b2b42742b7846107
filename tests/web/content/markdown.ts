import type { Nodes, Parent, Root } from "mdast";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";

/**
 * Parses a body the way a GitHub-flavoured renderer would, so that a table,
 * a strike-through or a bare address that became a link shows up as its own
 * node and can be refused by the checks below.
 */
export function parseMarkdown(source: string): Root {
  return fromMarkdown(source, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
}

export interface Visit {
  node: Nodes;
  parent: Parent | null;
  /** The node's own source text. */
  source: string;
}

/** Every node of the tree, depth first, with its parent and source text. */
export function walk(root: Nodes, source: string): Visit[] {
  const out: Visit[] = [];
  const visit = (node: Nodes, parent: Parent | null) => {
    const start = node.position?.start.offset ?? 0;
    const end = node.position?.end.offset ?? start;
    out.push({ node, parent, source: source.slice(start, end) });
    if ("children" in node) for (const child of node.children) visit(child as Nodes, node as Parent);
  };
  visit(root, null);
  return out;
}

/** The text of a node without its markup. */
export function plainText(node: Nodes): string {
  if ("value" in node && typeof node.value === "string") return node.value;
  if ("children" in node) return node.children.map((child) => plainText(child as Nodes)).join("");
  return "";
}

/** The column at which a node starts in its line (1-based). */
export function column(node: Nodes): number {
  return node.position?.start.column ?? 1;
}

/**
 * Checks the markers that the parser accepts in more than one spelling: bullets
 * are "- ", strong text "**", emphasis a single "*", and a rule exactly "---".
 * Returns one message per fault.
 */
export function markerFaults(visits: Visit[]): string[] {
  const faults: string[] = [];
  for (const { node, parent, source } of visits) {
    if (node.type === "listItem" && parent?.type === "list") {
      const ordered = (parent as { ordered?: boolean }).ordered;
      if (!ordered && !source.startsWith("- ")) faults.push(`bullet not written with "- ": ${source.slice(0, 30)}`);
      if (ordered && !/^\d+\. /.test(source)) faults.push(`numbered item not written as "N. ": ${source.slice(0, 30)}`);
    }
    if (node.type === "strong" && !(source.startsWith("**") && source.endsWith("**"))) faults.push(`bold not written with "**": ${source}`);
    if (node.type === "emphasis" && !(source.startsWith("*") && !source.startsWith("**") && source.endsWith("*"))) {
      faults.push(`emphasis not written with a single "*": ${source.slice(0, 30)}`);
    }
    if (node.type === "thematicBreak" && source !== "---") faults.push(`rule not written as "---": ${source}`);
    if (node.type === "heading" && !source.startsWith(`${"#".repeat(node.depth)} `)) faults.push(`heading not written with "#": ${source}`);
  }
  return faults;
}
