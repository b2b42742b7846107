import { ModuleFrame } from "@/web/workspace";

export default function SettingsPage() {
  return <ModuleFrame module="settings" />;
}
