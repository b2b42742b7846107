"use client";

import { useEffect, useState } from "react";
import type { ProjectRow } from "@/web/foundation/data";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { useTimedMessage } from "../page-kit";
import { deleteConfirmed, newProjectInput, settingsWithCover } from "./project-model";

export const SUCCESS_MS = 3000;
export const ERROR_MS = 4000;

function messageOf(error: unknown): string | null {
  const message = error && typeof error === "object" ? (error as { message?: unknown }).message : null;
  return typeof message === "string" && message ? message : null;
}

/** The projects page's state and operations, all through the workspace state. */
export function useProjectActions() {
  const { t } = useLanguage();
  const ws = useDashboardWorkspace();
  const [success, showSuccess] = useTimedMessage(SUCCESS_MS);
  const [error, showError] = useTimedMessage(ERROR_MS);

  const [createOpen, setCreateOpen] = useState(false);
  const [name, setName] = useState("");
  const [genre, setGenre] = useState("");
  const [creating, setCreating] = useState(false);
  const [activatingId, setActivatingId] = useState<string | null>(null);
  const [switchedTo, setSwitchedTo] = useState<string | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<ProjectRow | null>(null);
  const [typed, setTyped] = useState("");
  const [deleting, setDeleting] = useState(false);
  const [coverOpen, setCoverOpen] = useState(false);
  const [cover, setCover] = useState("");
  const [refreshing, setRefreshing] = useState(false);

  // A switch never throws: a failed load only leaves the workspace's error
  // set and another project active. So the outcome is read once the switch's
  // own state updates have rendered (they were queued before this one).
  useEffect(() => {
    if (!switchedTo || ws.loading) return;
    setSwitchedTo(null);
    if (ws.activeProjectId === switchedTo && !ws.error) showSuccess(t("projects.feedback.activated"));
    else showError(ws.error || t("projects.error.generic"));
  }, [switchedTo, ws.loading, ws.activeProjectId, ws.error, showSuccess, showError, t]);

  const create = async () => {
    const input = newProjectInput(name, genre);
    if (!input) {
      showError(t("projects.error.nameRequired"));
      return;
    }
    setCreating(true);
    showError(null);
    try {
      const project = await ws.createProjectRecord(input.title, input.genre);
      setCreateOpen(false);
      setName("");
      setGenre("");
      showSuccess(t("projects.feedback.created"));
      await ws.refreshWorkspace(project.id);
    } catch (failure) {
      showError(messageOf(failure) ?? t("projects.error.generic"));
    } finally {
      setCreating(false);
    }
  };

  const activate = async (project: ProjectRow) => {
    if (project.id === ws.activeProjectId || activatingId) return;
    setActivatingId(project.id);
    showError(null);
    try {
      await ws.switchProject(project.id);
      setSwitchedTo(project.id);
    } catch (failure) {
      showError(messageOf(failure) ?? t("projects.error.generic"));
    } finally {
      setActivatingId(null);
    }
  };

  const refresh = async () => {
    setRefreshing(true);
    showError(null);
    try {
      await ws.refreshWorkspace(ws.activeProjectId ?? undefined);
    } finally {
      setRefreshing(false);
    }
  };

  const remove = async () => {
    if (!deleteTarget || deleting || !deleteConfirmed(typed, deleteTarget.title)) return;
    setDeleting(true);
    try {
      await ws.deleteProjectRecord(deleteTarget.id);
      showSuccess(t("projects.delete.success"));
      setDeleteTarget(null);
      setTyped("");
    } catch (failure) {
      showError(messageOf(failure) ?? t("projects.delete.error"));
    } finally {
      setDeleting(false);
    }
  };

  const saveCover = async () => {
    const active = ws.workspace?.activeProject;
    if (!active) return;
    try {
      await ws.saveActiveProjectRecord({ settings: settingsWithCover(active.settings, cover) });
      showSuccess(t("projects.cover.success"));
      setCoverOpen(false);
      setCover("");
    } catch {
      showError(t("projects.error.generic"));
    }
  };

  return {
    success,
    error,
    create: { open: createOpen, name, genre, creating, setName, setGenre, submit: create, show: () => setCreateOpen(true), close: () => setCreateOpen(false) },
    activate,
    activatingId,
    refresh,
    refreshing,
    remove: {
      target: deleteTarget,
      typed,
      deleting,
      setTyped,
      submit: remove,
      ask: (project: ProjectRow) => {
        setTyped("");
        setDeleteTarget(project);
      },
      close: () => {
        setDeleteTarget(null);
        setTyped("");
      },
    },
    cover: {
      open: coverOpen,
      value: cover,
      setValue: setCover,
      submit: saveCover,
      show: () => {
        const stored = ws.workspace?.activeProject?.settings?.projectImage;
        setCover(typeof stored === "string" ? stored : "");
        setCoverOpen(true);
      },
      close: () => setCoverOpen(false),
    },
  };
}
