import { deps, nowIso, requireClient } from "./deps";
import { REORDER_FETCH_FAILED, elementNotFoundForReorder } from "./errors";
import { creationAttributes, defaultWorldElementName, getAttributesObject, normalizeWorldElement, storedWorldElementType } from "./records";
import { WORLD_ELEMENT_COLUMNS } from "./shared-state";
import type { CreateWorldElementOptions, WorldElement, WorldElementKind } from "./types";

export async function createWorldElement(
  projectId: string,
  kind: WorldElementKind | string,
  options: CreateWorldElementOptions = {},
): Promise<WorldElement> {
  const client = await requireClient();
  const type = storedWorldElementType(kind);
  // Calendars are counted with timelines: they share the stored type.
  const counted = await client
    .from("world_elements")
    .select("id", { count: "exact", head: true })
    .eq("project_id", projectId)
    .eq("type", type);
  if (counted.error) throw counted.error;
  const n = counted.count ?? 0;
  const row: Record<string, unknown> = {
    project_id: projectId,
    type,
    name: options.name ?? defaultWorldElementName(kind, n + 1),
    description: options.description ?? "",
    attributes: creationAttributes(kind, options.category, new Date(deps().now())),
  };
  if (options.id) row.id = options.id;
  const { data, error } = await client.from("world_elements").insert(row).select(WORLD_ELEMENT_COLUMNS).single();
  if (error) throw error;
  return normalizeWorldElement(data as WorldElement);
}

/** Shallow: a given `attributes` object replaces the stored one whole. */
export async function updateWorldElement(id: string, updates: Partial<WorldElement>): Promise<WorldElement> {
  const client = await requireClient();
  const { data, error } = await client
    .from("world_elements")
    .update({ ...updates, updated_at: nowIso() })
    .eq("id", id)
    .select(WORLD_ELEMENT_COLUMNS)
    .single();
  if (error) throw error;
  return normalizeWorldElement(data as WorldElement);
}

export async function deleteWorldElement(id: string): Promise<void> {
  const client = await requireClient();
  const { error } = await client.from("world_elements").delete().eq("id", id);
  if (error) throw error;
}

/**
 * Numbers elements in the given order. Every id is checked before anything
 * is written, so an unknown id changes nothing.
 */
export async function reorderWorldElements(ids: string[]): Promise<void> {
  const client = await requireClient();
  const { data, error } = await client.from("world_elements").select(WORLD_ELEMENT_COLUMNS).in("id", ids);
  if (error) throw error;
  if (!data) throw new Error(REORDER_FETCH_FAILED);
  const byId = new Map((data as WorldElement[]).map((row) => [row.id, row]));
  const now = nowIso();
  const rows = ids.map((id, index) => {
    const row = byId.get(id);
    if (!row) throw new Error(elementNotFoundForReorder(id));
    return {
      id: row.id,
      project_id: row.project_id,
      type: row.type,
      name: row.name,
      description: row.description,
      attributes: { ...getAttributesObject(row.attributes), order_index: index },
      updated_at: now,
    };
  });
  const upserted = await client.from("world_elements").upsert(rows);
  if (upserted.error) throw upserted.error;
}
