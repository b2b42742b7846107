import { SettingsPage } from "@/web/sharing";

export default function Page() {
  return <SettingsPage />;
}
