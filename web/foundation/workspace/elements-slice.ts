import { creationAttributes } from "../data";
import type { WorldElement, WorldElementKind } from "../data";
import { isoAt, requireActiveProjectId, type WorkspaceEnvironment } from "./environment";
import { createSaveQueue } from "./save-queue";
import { addElementInFront, addFile, numberElements, removeElement, replaceElement } from "./snapshot-updates";

export const ELEMENT_NOT_FOUND = "Element not found.";
export const CHARACTER_NOT_FOUND = "Character not found.";
export const OFFLINE_IMAGE_UPLOAD = "Offline image uploads need a connection right now.";
export const OFFLINE_IMAGE_REMOVAL = "Offline image removal needs a connection right now.";

/** Translation keys of the default names of new elements. */
export const NEW_ELEMENT_NAME_KEYS: Record<string, string> = {
  character: "workspace.newElement.character",
  location: "workspace.newElement.location",
  lore: "workspace.newElement.lore",
  item: "workspace.newElement.item",
  lore_diagram: "workspace.newElement.diagram",
  idea: "workspace.newElement.idea",
  map: "workspace.newElement.map",
  timeline: "workspace.newElement.timeline",
  calendar: "workspace.newElement.calendar",
  research: "dashboard.nav.research",
  encyclopedia: "dashboard.nav.encyclopedia",
  arc: "dashboard.nav.arcs",
};

const CATEGORY_KEYS: Record<string, string> = {
  location: "workspace.category.place",
  lore: "workspace.category.lore",
};

type ElementUpdates = Partial<WorldElement>;
/** Updates given as they are, or computed from the element as last saved. */
type ElementSave = ElementUpdates | ((element: WorldElement | undefined) => ElementUpdates);

function resolveSave(save: ElementSave, element: WorldElement | undefined): ElementUpdates {
  return typeof save === "function" ? save(element) : save;
}

export function createElementOperations(env: WorkspaceEnvironment) {
  // Page saves and portrait changes of one element share one chain: both
  // replace `attributes` whole, so a portrait change racing a notes save
  // would otherwise drop whichever landed first. A portrait change is
  // computed from the element as the save before it left it.
  const saves = createSaveQueue<ElementSave, WorldElement>(
    (id, save, previous) => {
      const element = previous ?? env.snapshot()?.worldElements.find((e) => e.id === id);
      return env.services.updateWorldElement(id, resolveSave(save, element));
    },
    // Columns given only by an older waiting save must not be dropped.
    (older, newer) => (element) => {
      const first = resolveSave(older, element);
      const second = resolveSave(newer, element ? ({ ...element, ...first } as WorldElement) : undefined);
      return { ...first, ...second };
    },
  );

  async function savePortrait(characterId: string, imagePath: string): Promise<WorldElement> {
    const { result, latest } = await saves.save(characterId, (element) => ({
      attributes: { ...(element?.attributes ?? {}), image_path: imagePath, image_updated_at: isoAt(env) },
    }));
    if (latest) env.update((s) => replaceElement(s, result));
    return result;
  }

  function quickIdeaName(): string {
    return `Quick Idea - ${new Date(env.now()).toLocaleDateString()}`;
  }

  function character(id: string): WorldElement {
    const found = env.snapshot()?.worldElements.find((e) => e.id === id && e.type === "character");
    if (!found) throw new Error(CHARACTER_NOT_FOUND);
    return found;
  }

  // A failed change of a record that also involves storage may have done
  // half its work; reloading makes the snapshot match the backend again
  // before the caller hears of the failure.
  async function reloadThenThrow(error: unknown): Promise<never> {
    await env.reload(env.snapshot()?.activeProject?.id ?? null, { silent: false });
    throw error;
  }

  async function createOffline(projectId: string, element: WorldElement, queued: Record<string, unknown>): Promise<WorldElement> {
    env.update((s) => addElementInFront(s, element));
    await env.enqueue("create_world_element", { id: element.id, projectId, ...queued });
    return element;
  }

  return {
    async createWorldElementRecord(kind: WorldElementKind): Promise<WorldElement> {
      const projectId = requireActiveProjectId(env);
      const name = env.t(NEW_ELEMENT_NAME_KEYS[kind] ?? "workspace.newElement.item");
      const category = CATEGORY_KEYS[kind] ? env.t(CATEGORY_KEYS[kind]) : undefined;
      let element: WorldElement;
      if (env.offlineMode()) {
        const now = isoAt(env);
        element = {
          id: env.randomId(),
          project_id: projectId,
          type: kind,
          name,
          description: "",
          attributes: creationAttributes(kind, category, new Date(env.now())),
          created_at: now,
          updated_at: now,
        };
        const options: Record<string, unknown> = { name, description: "" };
        if (category !== undefined) options.category = category;
        await createOffline(projectId, element, { type: kind, options });
      } else {
        element = await env.track(() => env.services.createWorldElement(projectId, kind, { name, category }));
        env.update((s) => addElementInFront(s, element));
      }
      if (kind === "character") env.selectCharacter(element.id);
      return element;
    },

    async createQuickIdea(text: string): Promise<WorldElement> {
      const projectId = requireActiveProjectId(env);
      const name = quickIdeaName();
      if (env.offlineMode()) {
        const now = isoAt(env);
        const idea: WorldElement = {
          id: env.randomId(),
          project_id: projectId,
          type: "idea",
          name,
          description: text,
          attributes: { category: "Lore" },
          created_at: now,
          updated_at: now,
        };
        return createOffline(projectId, idea, { type: "idea", options: { name, description: text } });
      }
      const idea = await env.track(() => env.services.createWorldElement(projectId, "idea", { name, description: text }));
      env.update((s) => addElementInFront(s, idea));
      return idea;
    },

    async saveWorldElementRecord(id: string, updates: ElementUpdates): Promise<WorldElement> {
      if (env.offlineMode()) {
        const existing = env.snapshot()?.worldElements.find((e) => e.id === id);
        if (!existing) throw new Error(ELEMENT_NOT_FOUND);
        const element = { ...existing, ...updates, updated_at: isoAt(env) };
        env.update((s) => replaceElement(s, element));
        await env.enqueue("update_world_element", { id, updates });
        return element;
      }
      const { result, latest } = await env.track(() => saves.save(id, updates));
      if (latest) env.update((s) => replaceElement(s, result));
      return result;
    },

    async deleteWorldElementRecord(id: string): Promise<void> {
      if (env.offlineMode()) {
        env.update((s) => removeElement(s, id));
        await env.enqueue("delete_world_element", { id });
        return;
      }
      try {
        // A character's portrait stays in the file library: the same file
        // may serve other records.
        await env.track(() => env.services.deleteWorldElement(id));
      } catch (error) {
        return reloadThenThrow(error);
      }
      env.update((s) => removeElement(s, id));
    },

    async uploadCharacterImageRecord(characterId: string, file: Blob & { name?: string }): Promise<WorldElement> {
      if (env.offlineMode()) throw new Error(OFFLINE_IMAGE_UPLOAD);
      const projectId = requireActiveProjectId(env);
      character(characterId);
      try {
        return await env.track(async () => {
          const row = await env.services.uploadCharacterImage(projectId, characterId, file);
          let updated: WorldElement;
          try {
            updated = await savePortrait(characterId, row.file_path);
          } catch (error) {
            try {
              await env.services.deleteWorkspaceFile(row.id);
            } catch {
              // The error that stopped the portrait change is the one to report.
            }
            throw error;
          }
          env.update((s) => addFile(s, row));
          return updated;
        });
      } catch (error) {
        return reloadThenThrow(error);
      }
    },

    async removeCharacterImageRecord(characterId: string): Promise<WorldElement> {
      if (env.offlineMode()) throw new Error(OFFLINE_IMAGE_REMOVAL);
      character(characterId);
      try {
        return await env.track(() => savePortrait(characterId, ""));
      } catch (error) {
        return reloadThenThrow(error);
      }
    },

    /** Sets or clears a character's portrait path in the element's save chain (used by file deletion). */
    setCharacterImagePath: savePortrait,

    async reorderWorldElements(ids: string[]): Promise<void> {
      if (env.offlineMode()) {
        const now = isoAt(env);
        env.update((s) => numberElements(s, ids, now));
        await env.enqueue("reorder_world_elements", { elementIds: ids });
        return;
      }
      await env.track(() => env.services.reorderWorldElements(ids));
      env.update((s) => numberElements(s, ids));
    },
  };
}
